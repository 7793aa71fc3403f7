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
        .field("length", &AnimationClip::length)
        .field("loop", &AnimationClip::loop);
}

void Animation::describe(meta::TypeBuilder<Animation>& t) {
    using Self = Animation;
    t.computed<bool>(
         "enabled", [](Self& a) { return a.enabled(); }, [](Self& a, bool v) { a.setEnabled(v); })
        .field("clip", &Self::clip)
        .field("clips", &Self::clips)
        .field("playAutomatically", &Self::playAutomatically)
        .computed<bool>("isPlaying", [](Self& a) { return a.isPlaying(); })
        .computed<std::string>("playingClip", [](Self& a) { return a.playingClip(); })
        .op("Play", static_cast<bool (Self::*)(const std::string&)>(&Self::play))
        .op("Stop", &Self::stop)
        .op("IsPlaying", static_cast<bool (Self::*)(const std::string&) const>(&Self::isPlaying))
        .op("HasClip", &Self::hasClip)
        // The clip's name, or null when there is no such clip.
        .op("GetClip", &Self::clipNamed);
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
    if (it != clips.end())
        *it = std::move(added);
    else
        clips.push_back(std::move(added));
}

void Animation::onEnable() {
    if (playAutomatically && hasClip(clip))
        play();
}

void Animation::onDisable() {
    stop();
}

} // namespace engine::anim
