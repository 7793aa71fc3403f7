#pragma once
// The ear of the scene (on the camera object). Its `pause` flag is global to the run, as on
// the device: while set, every source holds where it is. The flag lives in the run's
// AudioSystem, so a restart starts unpaused.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

namespace engine::audio {

class AudioListener : public Component {
  public:
    static void describe(meta::TypeBuilder<AudioListener>& t);

    static bool paused();
    static void setPaused(bool paused);
};

} // namespace engine::audio
