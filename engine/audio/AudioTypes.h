#pragma once

namespace engine::meta {
class Registry;
}

namespace engine::audio {

// AudioSource, AudioListener, AudioClip and AudioClipTable.
void registerTypes(meta::Registry& registry);

} // namespace engine::audio
