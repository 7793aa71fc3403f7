#pragma once
// Clip lengths as scene data: a scene lists the clips it names with their lengths, and the
// table enters them into the run's AudioSystem when it wakes. Later entries for the same
// name replace earlier ones.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine::audio {

struct AudioClip {
    static void describe(meta::TypeBuilder<AudioClip>& t);

    std::string name;
    float length = 1.f; // seconds
};

class AudioClipTable : public Component {
  public:
    static void describe(meta::TypeBuilder<AudioClipTable>& t);

    std::vector<AudioClip> clips;

    void awake() override;
};

} // namespace engine::audio
