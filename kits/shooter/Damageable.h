#pragma once
// What a game component implements to take the shooter kit's hits (a civilian, a
// helicopter): the kit finds it on the object a shot reaches and calls it; it never looks up
// the game's operations or fields by name.

#include <optional>

namespace kits::shooter {

class Damageable {
  public:
    // How a hit reaches the receiver: a death sequence plays at any hit, whatever the amount
    // (a civilian); other receivers take the amount off what they have (a helicopter).
    enum class Reaction { DeathSequence, Damage };

    virtual Reaction reaction() const { return Reaction::Damage; }
    // A hit of `amount` (above 0) reached this receiver.
    virtual void takeHit(float amount) = 0;
    // Hit points left, when the receiver keeps them.
    virtual std::optional<float> hitPointsLeft() const { return std::nullopt; }
    // Dead (or dying): a further hit changes nothing. A receiver that does not tell is alive.
    virtual bool isDead() const { return false; }

  protected:
    Damageable() = default;
    Damageable(const Damageable&) = default;
    Damageable& operator=(const Damageable&) = default;
    ~Damageable() = default;
};

} // namespace kits::shooter
