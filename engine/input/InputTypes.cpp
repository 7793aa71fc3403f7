/*
 * Publishes the input enums and static calls to the type registry under text names. The enums are
 * listed value by value, while the two classes are described through builder callbacks that pair
 * each name with a function pointer.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Input.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::input {

void registerTypes(meta::Registry& registry) {
    // The rows are written by hand, so an enumerator added to KeyCode does not appear here until
    // it gets its own row. The same holds for RuntimePlatform below.
    registry.addEnum<KeyCode>("KeyCode", {{"None", KeyCode::None},
                                          {"Backspace", KeyCode::Backspace},
                                          {"Return", KeyCode::Return},
                                          {"Escape", KeyCode::Escape},
                                          {"Space", KeyCode::Space}});
    registry.addEnum<RuntimePlatform>("RuntimePlatform",
                                      {{"OSXPlayer", RuntimePlatform::OSXPlayer},
                                       {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
                                       {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                       {"Android", RuntimePlatform::Android},
                                       {"LinuxPlayer", RuntimePlatform::LinuxPlayer}});
    registry.add<Input>("Input", [](meta::TypeBuilder<Input>& t) {
        // The registered names are separate strings from the C++ ones, so renaming a method leaves
        // its registered name unchanged.
        t.staticOp("GetMouseButton", &Input::getMouseButton)
            .staticOp("GetMouseButtonDown", &Input::getMouseButtonDown)
            .staticOp("GetMouseButtonUp", &Input::getMouseButtonUp)
            .staticOp("GetAxis", &Input::getAxis)
            .staticOp("GetAxisRaw", &Input::getAxisRaw)
            .staticOp("GetKeyDown", &Input::getKeyDown)
            .staticProperty("mousePosition", &Input::mousePosition);
    });
    registry.add<Application>("Application", [](meta::TypeBuilder<Application>& t) {
        // platform is given a getter only, while targetFrameRate also gets a setter.
        t.staticProperty("platform", &Application::platform)
            .staticProperty("targetFrameRate", &Application::targetFrameRate,
                            &Application::setTargetFrameRate)
            .staticOp("Quit", &Application::quit);
    });
}

} // namespace engine::input
