/*
 * Forwards calls on handles and builders to the manager that owns the record. An empty handle has
 * no manager and is filtered out here, while a stale one is caught by the manager's own lookup.
 * The builder methods are const because they change the pooled record, not the handle, and they
 * return a copy of the handle for chaining.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace engine::tween {

bool TweenHandle::isActive() const {
    return manager_ && manager_->resolve(*this) != detail::kNone;
}

void TweenHandle::kill(bool complete) const {
    if (!manager_)
        return;
    if (const std::uint32_t i = manager_->resolve(*this); i != detail::kNone)
        manager_->kill(i, complete);
}

Tween Tween::ease(Ease e) const {
    return ease(easeFunction(e));
}

Tween Tween::ease(EaseFn curve) const {
    // A null curve keeps the one already set, since the manager calls the pointer without a test.
    if (manager_ && curve)
        manager_->setEase(*this, curve);
    return *this;
}

Tween Tween::from(float v) const {
    if (manager_)
        manager_->setFrom(*this, &v, 1, false, 0);
    return *this;
}

Tween Tween::from(int v) const {
    // Both forms are passed on: a float cannot hold every int (16777217 becomes 16777216), so an
    // integer tween takes the exact one.
    const float f = static_cast<float>(v);
    if (manager_)
        manager_->setFrom(*this, &f, 1, true, v);
    return *this;
}

Tween Tween::from(Vec2 v) const {
    const float f[2] = {v.x, v.y};
    if (manager_)
        manager_->setFrom(*this, f, 2, false, 0);
    return *this;
}

Tween Tween::from(Vec3 v) const {
    const float f[3] = {v.x, v.y, v.z};
    if (manager_)
        manager_->setFrom(*this, f, 3, false, 0);
    return *this;
}

Tween Tween::from(Color v) const {
    const float f[4] = {v.r, v.g, v.b, v.a};
    if (manager_)
        manager_->setFrom(*this, f, 4, false, 0);
    return *this;
}

Sequence Sequence::append(const TweenHandle& tween) const {
    if (manager_)
        manager_->addChild(*this, tween, 0, 0.0);
    return *this;
}

Sequence Sequence::join(const TweenHandle& tween) const {
    if (manager_)
        manager_->addChild(*this, tween, 1, 0.0);
    return *this;
}

Sequence Sequence::insert(float seconds, const TweenHandle& tween) const {
    if (manager_)
        manager_->addChild(*this, tween, 2, seconds);
    return *this;
}

Sequence Sequence::appendInterval(float seconds) const {
    if (manager_)
        manager_->addInterval(*this, seconds, false);
    return *this;
}

Sequence Sequence::prependInterval(float seconds) const {
    if (manager_)
        manager_->addInterval(*this, seconds, true);
    return *this;
}

} // namespace engine::tween
