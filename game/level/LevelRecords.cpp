/*
 * Publishes the members of the two level records to the type builder, each under a string name
 * with a help text. Neither function touches a record instance: they hand over member pointers,
 * and registerLevelTypes adds both records to the registry.
 */
#include "game/level/LevelRecords.h"

#include "engine/audio/AudioSource.h"
#include "engine/meta/TypeBuilder.h"

namespace game {

void Game_Dialogues::describe(engine::meta::TypeBuilder<Game_Dialogues>& t) {
    // One chained expression: each help call describes the field named just before it, so a new
    // field goes in together with its own help.
    t.field("objectiveDialog", &Game_Dialogues::objectiveDialog)
        .help("the dialog with the level's objective, confirmed to start play")
        .field("LevelComplete", &Game_Dialogues::LevelComplete)
        .help("the success panel")
        .field("LevelFailed", &Game_Dialogues::LevelFailed)
        .help("the failure panel")
        .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .help("the in-level loading screen shown while a result button leaves");
}

void SFX_Objects::describe(engine::meta::TypeBuilder<SFX_Objects>& t) {
    t.field("Background_SFX", &SFX_Objects::Background_SFX)
        .help("the object playing the level's background sound")
        .field("FXAudioSource", &SFX_Objects::FXAudioSource)
        .help("the audio source the result jingles play on")
        .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
        .help("the jingle of a won level")
        .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
        .help("the jingle of a lost level")
        .field("CoundDownSFX", &SFX_Objects::CoundDownSFX)
        .help("the object playing the countdown sound while on, in the timer's last 15 s");
}

} // namespace game
