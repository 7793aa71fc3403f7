/*
 * Carries two volumes between the sliders and the preference store, swaps a pair of highlight
 * images and hides dialog objects. Opening reads the preferences into the sliders; a slider's
 * change handler then goes through one shared helper that writes the preference and afterwards
 * tells the sound manager to update. The component holds no volume of its own, so the preferences
 * are the lasting copy. The slider and highlight references are tested before use, so a dialog
 * lacking one of them still works with the rest.
 */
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

// An unset slider leaves the stored preference as it was. The value is written before the manager
// is asked to update, so an update that reads the preference finds the new one; with no manager
// the value is still stored.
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
    // Each change handler writes only its own key, so the report set off by the music slider
    // cannot overwrite the stored effects volume before it is read below.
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
    // Switches off the object this component sits on, so showing it again runs onEnable and
    // reloads both sliders.
    gameObject().setActive(false);
}

void Settings::HideSettingDialogue() {
    // Acts on the referenced panel, which need not be this component's own object.
    menus::show(settingsDialogue, false);
}

void Settings::describe(engine::meta::TypeBuilder<Settings>& t) {
    t.field("settingsDialogue", &Settings::settingsDialogue)
        .help("the dialog panel the hide operation closes")
        .field("joystickImage", &Settings::joystickImage)
        .help("highlight shown while the joystick style is chosen")
        .field("buttonsImage", &Settings::buttonsImage)
        .help("highlight shown while the buttons style is chosen")
        .field("musicSlider", &Settings::musicSlider)
        .help("the music volume, 0 to 1, stored as it moves")
        .field("soundSlider", &Settings::soundSlider)
        .help("the sound-effects volume, 0 to 1, stored as it moves")
        .op("MusicSliderValueChanged", &Settings::MusicSliderValueChanged)
        .help("stores the music slider's value and applies it to the sounds")
        .op("SoundSliderValueChanged", &Settings::SoundSliderValueChanged)
        .help("stores the sound slider's value and applies it to the sounds")
        .op("JoystickButtonClicked", &Settings::JoystickButtonClicked)
        .help("chooses the joystick style")
        .op("ButtonsButtonClicked", &Settings::ButtonsButtonClicked)
        .help("chooses the buttons style")
        .op("PrivacyClicked", &Settings::PrivacyClicked)
        .help("opens the privacy policy page")
        .op("CrossButtonClicked", &Settings::CrossButtonClicked)
        .help("closes the dialog this sits on")
        .op("HideSettingDialogue", &Settings::HideSettingDialogue)
        .help("hides the dialog panel, without a sound");
}

} // namespace game
