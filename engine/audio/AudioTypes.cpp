/*
 * Registers the audio component and data types under their text names; AudioClip, the element type
 * of AudioClipTable's list, is added before the table.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClipTable.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::audio {

void registerTypes(meta::Registry& registry) {
    registry.add<AudioClip>("AudioClip");
    registry.add<AudioClipTable>("AudioClipTable");
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
}

} // namespace engine::audio
