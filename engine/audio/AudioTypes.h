#pragma once

#include "engine/EngineFwd.h"

namespace engine::audio {

// AudioSource, AudioListener, AudioClip and AudioClipTable.
void registerTypes(meta::Registry& registry);

} // namespace engine::audio
