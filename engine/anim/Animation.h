#pragma once
// The legacy animation player: a set of named clips (name, length, whether it loops) set from
// the scene, and one playing clip at a time. Nothing is posed; what is kept is which clip
// plays and for how long, on game time (animation follows the time scale).
//
// Play of the clip that is already playing lets it run on (it does not rewind); Play of
// another clip replaces it. A clip the component does not hold is refused with a warning.
// Playing needs the component enabled on an active object; disabling it stops the clip.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::anim {

struct AnimationClip {
    static void describe(meta::TypeBuilder<AnimationClip>& t);

    std::string name;
    float length = 1.f; // seconds of game time
    bool loop = false;
};

class Animation : public Component {
  public:
    static void describe(meta::TypeBuilder<Animation>& t);

    std::string clip; // the default clip
    std::vector<AnimationClip> clips;
    bool playAutomatically = true; // play `clip` whenever the component is enabled

    // False when the clip is missing or the component cannot play.
    bool play();
    bool play(const std::string& name);
    void stop();

    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;
    // The playing clip's name, empty when none plays.
    std::string playingClip() const;

    bool hasClip(const std::string& name) const;
    const AnimationClip* getClip(const std::string& name) const;
    void addClip(AnimationClip clip);

    void onEnable() override;
    void onDisable() override;

  private:
    std::optional<std::string> clipNamed(const std::string& name) const;
    static double now();

    const AnimationClip* currentClip() const { return getClip(current_); }
    std::string current_;
    double startedAt_ = 0.0;
};

} // namespace engine::anim
