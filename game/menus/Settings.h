#pragma once
// The settings dialog: music and effects volume sliders, stored as they move and applied to
// the sound manager at once; the control-style highlight pair; privacy and close.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/menus/MenuShared.h"

namespace game {

class Settings : public engine::Component {
  public:
    menus::ObjectRef settingsDialogue;
    engine::Ref<engine::ui::Image> joystickImage;
    engine::Ref<engine::ui::Image> buttonsImage;
    engine::Ref<engine::ui::Slider> musicSlider;
    engine::Ref<engine::ui::Slider> soundSlider;

    void MusicSliderValueChanged();
    void SoundSliderValueChanged();
    void JoystickButtonClicked();
    void ButtonsButtonClicked();
    void PrivacyClicked();
    void CrossButtonClicked();
    void HideSettingDialogue();

    void onEnable() override;

    static void describe(engine::meta::TypeBuilder<Settings>& t);
};

} // namespace game
