/*
 * Forwards the listener's pause flag to the current AudioSystem, holding no state of its own, so
 * all listeners share one value.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::audio {

void AudioListener::describe(meta::TypeBuilder<AudioListener>& t) {
    t.computed<bool>(
         "enabled", [](AudioListener& l) { return l.enabled(); },
         [](AudioListener& l, bool v) { l.setEnabled(v); })
        .staticProperty("pause", &AudioListener::paused, &AudioListener::setPaused);
}

bool AudioListener::paused() {
    const AudioSystem* audio = AudioSystem::current();
    // With no audio system the flag reads as unpaused, and setPaused() drops the request.
    return audio && audio->listenerPaused();
}

void AudioListener::setPaused(bool paused) {
    if (AudioSystem* audio = AudioSystem::current())
        audio->setListenerPaused(paused);
}

} // namespace engine::audio
