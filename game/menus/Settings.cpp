#include "game/menus/Settings.h"

#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "kits/device/Application.h"

#include <string>
#include <string_view>

namespace game {

namespace {
engine::Prefs& prefs() {
    return engine::runPrefs();
}

void storeVolume(std::string_view key, const engine::Ref<engine::ui::Slider>& slider) {
    if (!slider)
        return;
    prefs().setFloat(key, slider->value());
    if (engine::Ref<SoundManager> manager = SoundManager::Instance())
        manager->UpdateComponents();
}

void enableImage(const engine::Ref<engine::ui::Image>& image, bool enabled) {
    if (image)
        image->setEnabled(enabled);
}
} // namespace

// Each opening shows the stored volumes (the sliders then report them back, which stores the
// same values again).
void Settings::onEnable() {
    if (musicSlider)
        musicSlider->setValue(
            prefs().getFloat(keys::MusicVolume, SoundManager::kMusicVolumeDefault));
    if (soundSlider)
        soundSlider->setValue(
            prefs().getFloat(keys::SoundVolume, SoundManager::kSoundVolumeDefault));
}

void Settings::MusicSliderValueChanged() {
    storeVolume(keys::MusicVolume, musicSlider);
}

void Settings::SoundSliderValueChanged() {
    storeVolume(keys::SoundVolume, soundSlider);
}

void Settings::JoystickButtonClicked() {
    enableImage(joystickImage, true);
    enableImage(buttonsImage, false);
}

void Settings::ButtonsButtonClicked() {
    menus::click();
    enableImage(buttonsImage, true);
    enableImage(joystickImage, false);
}

void Settings::PrivacyClicked() {
    menus::click();
    kits::device::Application::openURL(std::string(menus::privacyPolicyUrl));
}

void Settings::CrossButtonClicked() {
    menus::click();
    gameObject().setActive(false);
}

void Settings::HideSettingDialogue() {
    menus::show(settingsDialogue, false);
}

void Settings::describe(engine::meta::TypeBuilder<Settings>& t) {
    t.field("settingsDialogue", &Settings::settingsDialogue)
        .field("joystickImage", &Settings::joystickImage)
        .field("buttonsImage", &Settings::buttonsImage)
        .field("musicSlider", &Settings::musicSlider)
        .field("soundSlider", &Settings::soundSlider)
        .op("MusicSliderValueChanged", &Settings::MusicSliderValueChanged)
        .op("SoundSliderValueChanged", &Settings::SoundSliderValueChanged)
        .op("JoystickButtonClicked", &Settings::JoystickButtonClicked)
        .op("ButtonsButtonClicked", &Settings::ButtonsButtonClicked)
        .op("PrivacyClicked", &Settings::PrivacyClicked)
        .op("CrossButtonClicked", &Settings::CrossButtonClicked)
        .op("HideSettingDialogue", &Settings::HideSettingDialogue);
}

} // namespace game
