#include "game/menus/AssetsLoadingScript.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/state/SceneIndex.h"

namespace game {

void AssetsLoadingScript::start() {
    startRoutine(Start_Disclaimer());
}

void AssetsLoadingScript::StartDisclaimer() {
    startRoutine(Start_Disclaimer());
}

// Steps come by name every 0.01 s of game time; a frame longer than that gets several, so
// the bar's pace does not depend on the frame rate.
void AssetsLoadingScript::StartLoading() {
    invokeRepeating("barset", kStepInterval, kStepInterval);
}

void AssetsLoadingScript::barset() {
    engine::ui::Image* bar = FillBar.get();
    if (!bar)
        return;
    // The image clamps at 1: from empty, step 222 reaches 0.999 and step 223 fills the bar.
    bar->setFillAmount(bar->fillAmount() + kStep);
    if (bar->fillAmount() >= 1.f)
        world().loadScene(scenes::mainMenu);
}

engine::Routine AssetsLoadingScript::Start_Disclaimer() {
    co_await engine::seconds(kDisclaimerPause);
    StartLoading();
}

void AssetsLoadingScript::describe(engine::meta::TypeBuilder<AssetsLoadingScript>& t) {
    t.field("FillBar", &AssetsLoadingScript::FillBar)
        .help("the loading bar; its fill, 0 to 1, is the progress")
        .op("StartDisclaimer", &AssetsLoadingScript::StartDisclaimer)
        .help("starts the disclaimer again: half a second, then the bar")
        .op("StartLoading", &AssetsLoadingScript::StartLoading)
        .help("starts filling the bar, a step every hundredth of a second")
        .op("barset", &AssetsLoadingScript::barset)
        .help("one step of the bar; the main menu loads once it is full")
        .op("Start_Disclaimer", &AssetsLoadingScript::Start_Disclaimer)
        .help("routine: waits half a second, then starts the bar");
}

} // namespace game
