/*
 * Binds the fields of the level controller's dialog and sound groups to string names, so that the
 * registry can reach them by name.
 */
#include "game/level/LevelRecords.h"

#include "engine/audio/AudioSource.h"
#include "engine/meta/TypeBuilder.h"

namespace game {

void Game_Dialogues::describe(engine::meta::TypeBuilder<Game_Dialogues>& t) {
    t.field("objectiveDialog", &Game_Dialogues::objectiveDialog)
        .field("LevelComplete", &Game_Dialogues::LevelComplete)
        .field("LevelFailed", &Game_Dialogues::LevelFailed)
        .field("LoadingScreen", &Game_Dialogues::LoadingScreen);
}

void SFX_Objects::describe(engine::meta::TypeBuilder<SFX_Objects>& t) {
    // The two result clips are plain strings: the level controller hands one of them to
    // FXAudioSource when a level is decided.
    t.field("Background_SFX", &SFX_Objects::Background_SFX)
        .field("FXAudioSource", &SFX_Objects::FXAudioSource)
        .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
        .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
        .field("CoundDownSFX", &SFX_Objects::CoundDownSFX);
}

} // namespace game
