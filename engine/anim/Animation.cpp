/*
 * Plays named clips by bookkeeping alone: starting one stores its name and the current run time,
 * and whether it still plays is worked out from the clock each time someone asks. Nothing here
 * advances a clip or reacts when it ends, so a finished clip's name stays in current_ until stop()
 * or another play(). Callers should therefore ask isPlaying() or playingClip() rather than trust
 * current_. Enabling the component can start the default clip, and disabling it forgets the
 * current one.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine::anim {

void AnimationClip::describe(meta::TypeBuilder<AnimationClip>& t) {
    t.field("name", &AnimationClip::name)
        .help("the clip's name, as Play and the scenes call it")
        .field("length", &AnimationClip::length)
        .help("seconds one pass of the clip lasts")
        .field("loop", &AnimationClip::loop)
        .help("the clip starts over at its end instead of stopping");
}

void Animation::describe(meta::TypeBuilder<Animation>& t) {
    using Self = Animation;
    // The casts on Play and IsPlaying pick the overload that takes a name, since both methods are
    // overloaded.
    t.computed<bool>(
         "enabled", [](Self& a) { return a.enabled(); }, [](Self& a, bool v) { a.setEnabled(v); })
        .help("the component's own switch; off, its clip stands still")
        .field("clip", &Self::clip)
        .help("the clip played when the object wakes, if it plays automatically")
        .field("clips", &Self::clips)
        .help("the clips this object can play, by name")
        .field("playAutomatically", &Self::playAutomatically)
        .help("the default clip starts when the object wakes")
        .computed<bool>("isPlaying", [](Self& a) { return a.isPlaying(); })
        .help("some clip is playing")
        .computed<std::string>("playingClip", [](Self& a) { return a.playingClip(); })
        .help("the name of the clip playing, or empty")
        .op("Play", static_cast<bool (Self::*)(const std::string&)>(&Self::play))
        .help("plays the clip named from its start; false when there is no such clip")
        .op("Stop", &Self::stop)
        .help("stops whatever clip plays")
        .op("IsPlaying", static_cast<bool (Self::*)(const std::string&) const>(&Self::isPlaying))
        .help("the clip named is playing")
        .op("HasClip", &Self::hasClip)
        .help("the object has a clip of that name")
        // The clip's name, or null when there is no such clip.
        .op("GetClip", &Self::clipNamed)
        .help("the clip named, or null when there is no such clip");
}

double Animation::now() {
    return engine::runTime().time;
}

bool Animation::play() {
    return play(clip);
}

bool Animation::play(const std::string& name) {
    Log& log = engine::runLog();
    const AnimationClip* c = getClip(name);
    if (!c) {
        log.warning("animation: " + gameObject().path() + " has no clip \"" + name + "\"");
        return false;
    }
    if (!isActiveAndEnabled()) {
        log.warning("animation: cannot play " + name + " on a disabled animation " +
                    gameObject().path());
        return false;
    }
    // A clip still running keeps its start time, so repeated calls don't rewind it; one that has
    // run out fails this test and starts again.
    if (isPlaying(name))
        return true;
    current_ = name;
    startedAt_ = now();
    log.debug("animation: play " + name + " on " + gameObject().path());
    return true;
}

void Animation::stop() {
    current_.clear();
}

bool Animation::isPlaying() const {
    const AnimationClip* c = currentClip();
    // With length 2 and a start at 10.0, a clip that doesn't loop plays at 11.9 but no longer at
    // 12.0. A looping clip ignores the elapsed time.
    return c && (c->loop || now() - startedAt_ < static_cast<double>(c->length));
}

bool Animation::isPlaying(const std::string& name) const {
    return current_ == name && isPlaying();
}

std::string Animation::playingClip() const {
    return isPlaying() ? current_ : std::string();
}

bool Animation::hasClip(const std::string& name) const {
    return getClip(name) != nullptr;
}

// The result points into clips, so don't hold it across a change to that list. If names repeat,
// the first match wins.
const AnimationClip* Animation::getClip(const std::string& name) const {
    if (name.empty())
        return nullptr;
    auto it = std::find_if(clips.begin(), clips.end(),
                           [&](const AnimationClip& c) { return c.name == name; });
    return it == clips.end() ? nullptr : &*it;
}

std::optional<std::string> Animation::clipNamed(const std::string& name) const {
    if (!hasClip(name))
        return std::nullopt;
    return name;
}

void Animation::addClip(AnimationClip added) {
    auto it = std::find_if(clips.begin(), clips.end(),
                           [&](const AnimationClip& c) { return c.name == added.name; });
    // Replacing a clip leaves startedAt_ alone: if it is playing, its new length counts from the
    // old start.
    if (it != clips.end())
        *it = std::move(added);
    else
        clips.push_back(std::move(added));
}

void Animation::onEnable() {
    // Checking hasClip first spares objects without a default clip the warning play() would log.
    if (playAutomatically && hasClip(clip))
        play();
}

void Animation::onDisable() {
    // Since the position is lost here, enabling again starts the default clip from zero or leaves
    // nothing playing.
    stop();
}

} // namespace engine::anim
