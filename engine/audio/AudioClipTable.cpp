#include "engine/audio/AudioClipTable.h"

#include "engine/audio/AudioSystem.h"
#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::audio {

void AudioClip::describe(meta::TypeBuilder<AudioClip>& t) {
    t.field("name", &AudioClip::name).field("length", &AudioClip::length);
}

void AudioClipTable::describe(meta::TypeBuilder<AudioClipTable>& t) {
    t.field("clips", &AudioClipTable::clips);
}

void AudioClipTable::awake() {
    AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>();
    if (!audio)
        return;
    for (const AudioClip& c : clips)
        audio->setClipLength(c.name, c.length);
}

} // namespace engine::audio
