/*
 * Copies a scene's clip lengths into the run's AudioSystem when the component wakes. A source
 * looks a length up at the moment it starts a clip, so a start that comes before this does not see
 * these values.
 */
#include "engine/audio/AudioClipTable.h"

#include "engine/audio/AudioSystem.h"
#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::audio {

void AudioClip::describe(meta::TypeBuilder<AudioClip>& t) {
    t.field("name", &AudioClip::name)
        .help("the clip's name, as sources and scenes call it")
        .field("length", &AudioClip::length)
        .help("seconds the clip lasts");
}

void AudioClipTable::describe(meta::TypeBuilder<AudioClipTable>& t) {
    t.field("clips", &AudioClipTable::clips)
        .help("the clips the scene names, with their lengths, entered when the table wakes");
}

void AudioClipTable::awake() {
    AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>();
    if (!audio)
        return;
    // A negative length is stored as 0 by setClipLength.
    for (const AudioClip& c : clips)
        audio->setClipLength(c.name, c.length);
}

} // namespace engine::audio
