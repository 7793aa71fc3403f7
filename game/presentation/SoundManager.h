#pragma once
// The one audio component that lives for the whole run: the menu and gameplay music on one
// source and the click, whoosh, unlock and coin count-up sounds on three effect sources, at
// the two volumes the settings dialog stores.
//
// The first manager to wake (or to be found through Instance) is kept across scene loads; a
// copy that arrives with a later scene removes its own object. Callers reach it only through
// Instance, which is empty when no scene holds one, and skip the sound then.
//
// The recorded instance belongs to the run, not the process: a restart forgets it.

#include "engine/EngineFwd.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace game {

class SoundManager : public engine::Component {
  public:
    static constexpr float kMusicVolumeDefault = 1.f;
    static constexpr float kSoundVolumeDefault = 0.4f;

    // The recorded instance, without a search (empty until one is recorded).
    static engine::Ref<SoundManager>& _instance();
    // The recorded instance; when none is, the first active manager of the loaded scenes,
    // recorded and kept across scene loads.
    static engine::Ref<SoundManager> Instance();

    // Clips are names of the run's clip table.
    std::string MM;                                        // main-menu music
    std::string GP;                                        // gameplay music
    engine::Ref<engine::audio::AudioSource> clickSound;    // its preset clip is the click
    engine::Ref<engine::audio::AudioSource> MyaudioSource; // music
    engine::Ref<engine::audio::AudioSource> whooshSource;
    engine::Ref<engine::audio::AudioSource> coinAddSource;
    std::string whooshSound;
    std::string coinAddSound;
    std::string unlockSound;
    float musicVolume = 0.f; // as last read from the store
    float soundVolume = 0.f;

    void UpdateComponents();
    void MMBgSound();
    void GPBgSound();
    void PlayClickSound();
    void WhooshSound();
    void UnlockSound();
    void playCoinsIncrementSoundLevelComplete();

    void awake() override;

    static void describe(engine::meta::TypeBuilder<SoundManager>& t);

  private:
    void playMusic(const std::string& music);
};

} // namespace game
