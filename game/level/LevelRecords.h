#pragma once
// The editor-set groups of dialogs and sounds the level controller holds.

#include "engine/EngineFwd.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Ref.h"

#include <string>

namespace game {

struct Game_Dialogues {
    engine::Ref<engine::GameObject> objectiveDialog;
    engine::Ref<engine::GameObject> LevelComplete;
    engine::Ref<engine::GameObject> LevelFailed;
    engine::Ref<engine::GameObject> LoadingScreen;

    static void describe(engine::meta::TypeBuilder<Game_Dialogues>& t);
};

struct SFX_Objects {
    engine::Ref<engine::GameObject> Background_SFX;
    engine::Ref<engine::audio::AudioSource> FXAudioSource; // plays the result jingles
    std::string LevelCompleteSFX;                          // clip names
    std::string LevelFailedSFX;
    engine::Ref<engine::GameObject> CoundDownSFX; // sounds while active

    static void describe(engine::meta::TypeBuilder<SFX_Objects>& t);
};

} // namespace game
