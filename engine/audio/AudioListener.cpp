/*
 * Exposes the run-wide listener pause as a static property, next to the component's own switch. No
 * pause state is kept here: both accessors go to the run's AudioSystem, whose clock stops while
 * the flag is set.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::audio {

void AudioListener::describe(meta::TypeBuilder<AudioListener>& t) {
    t.computed<bool>(
         "enabled", [](AudioListener& l) { return l.enabled(); },
         [](AudioListener& l, bool v) { l.setEnabled(v); })
        .help("the component's own switch (the scene is heard from its object)")
        .staticProperty("pause", &AudioListener::paused, &AudioListener::setPaused)
        .help("every sound of the run is held while it is set");
}

bool AudioListener::paused() {
    // Without an AudioSystem this reads as not paused, and setPaused has no effect.
    const AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>();
    return audio && audio->listenerPaused();
}

void AudioListener::setPaused(bool paused) {
    if (AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>())
        audio->setListenerPaused(paused);
}

} // namespace engine::audio
