#pragma once
// When play holds the mouse for looking (the window captures it, the page takes Pointer
// Lock): the window and the page ask the same question of the game.

namespace engine {
class Engine;
}

namespace app {

// True while a level runs (not paused, not won), the player is on foot, alive and holds a
// gun (`weaponInHand`, as the view last saw it) and time runs. The front end adds its own
// conditions (a view to look through, no help over it, the focus).
bool playHoldsPointer(engine::Engine& engine, bool weaponInHand);

} // namespace app
