/*
 * Publishes the input statics and their two enums to the meta registry under the names scripts
 * use. registerEngineTypes calls this once per registry it fills. What is stored are pointers to
 * static functions, so nothing here touches a running engine; input state is looked up only when a
 * registered operation is called.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Input.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::input {

void registerTypes(meta::Registry& registry) {
    // The names are listed by hand, so a key added to KeyCode is unknown to the registry until it
    // gets a pair here. Each name carries the enumerator's own number, not its place in the list:
    // "Escape" is fourth but stands for 27.
    registry.addEnum<KeyCode>("KeyCode", {{"None", KeyCode::None},
                                          {"Backspace", KeyCode::Backspace},
                                          {"Return", KeyCode::Return},
                                          {"Escape", KeyCode::Escape},
                                          {"Space", KeyCode::Space}});
    // Numbered with gaps like the keys: "Android" is 11 although it is fourth in this list.
    registry.addEnum<RuntimePlatform>("RuntimePlatform",
                                      {{"OSXPlayer", RuntimePlatform::OSXPlayer},
                                       {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
                                       {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                       {"Android", RuntimePlatform::Android},
                                       {"LinuxPlayer", RuntimePlatform::LinuxPlayer}});
    // The registered names start with a capital where the C++ ones do not, and renaming one
    // changes what scripts must write. mousePosition gets a getter and no setter.
    registry.add<Input>("Input", [](meta::TypeBuilder<Input>& t) {
        t.staticOp("GetMouseButton", &Input::getMouseButton)
            .help("whether the mouse button (0 left, 1 right, 2 middle) is held")
            .staticOp("GetMouseButtonDown", &Input::getMouseButtonDown)
            .help("whether the mouse button went down this frame")
            .staticOp("GetMouseButtonUp", &Input::getMouseButtonUp)
            .help("whether the mouse button went up this frame")
            .staticOp("GetAxis", &Input::getAxis)
            .help("a named axis's value, smoothed, -1 to 1")
            .staticOp("GetAxisRaw", &Input::getAxisRaw)
            .help("a named axis's value as the device gives it, -1 to 1")
            .staticOp("GetKeyDown", &Input::getKeyDown)
            .help("whether the key went down this frame")
            .staticProperty("mousePosition", &Input::mousePosition)
            .help("the pointer's position in screen pixels");
    });
    registry.add<Application>("Application", [](meta::TypeBuilder<Application>& t) {
        // Only targetFrameRate is given a setter. The platform is the host's choice, made through
        // InputSystem::setPlatform.
        t.staticProperty("platform", &Application::platform)
            .help("what the running platform counts as (Android or desktop)")
            .staticProperty("targetFrameRate", &Application::targetFrameRate,
                            &Application::setTargetFrameRate)
            .help("the frame rate asked of the host, -1 for the platform's own")
            .staticOp("Quit", &Application::quit)
            .help("asks the app to quit at the end of the frame");
    });
}

} // namespace engine::input
