#pragma once
// The order of the frame's update and late-update walks: phase by phase, and within a phase
// in creation order. A type states its phase in describe() (`t.updatePhase(...)`); a type
// that states none runs in its registered base's phase, else in Default. Whatever hands
// a controller its inputs runs before the controller, so a press acts in the frame it is
// made in.

#include <cstdint>

namespace engine {

enum class UpdatePhase : std::uint8_t {
    Input,   // reads the player's controls and hands them on (touch driving, the input state)
    Control, // turns those inputs, or a driver's plan, into what a body or controller acts on
    Default, // controllers, motors, mission objects: everything else
};

inline constexpr std::size_t kUpdatePhases = 3;

} // namespace engine
