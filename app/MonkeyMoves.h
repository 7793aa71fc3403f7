#pragma once
// The soak's player: from what the running app shows now, one random but valid action,
// written as a scenario line (`press "/Menu/Play"`, `frames 3`, `kill "/Level/Enemy 2"`), so
// the soak and the scripts that replay it take one road. Every draw comes from its own
// seeded random, and every choice reads only the world's state, so a seed gives the same
// lines on every run.
//
// The actions: pressing a visible interactable button, the pointer, the back key, the touch
// controls on screen, walking and driving for random points near where the player and the
// vehicles are, damage and kills of active targets, a few frames, short waits, rarely a
// restart or a jump to another scene (the player leaving and coming back), and now and then a
// `clear` of what the harness recorded. With a scene to stay in, a move that leaves it is
// followed by the way back into it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

class GameApp;

// splitmix64: small, fast and the same everywhere, unlike the standard distributions.
class MonkeyRandom {
  public:
    explicit MonkeyRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, n); 0 when n is 0.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
    // Uniform in [lo, hi), rounded to `step`.
    double between(double lo, double hi, double step);

  private:
    std::uint64_t state_;
};

class MonkeyMoves {
  public:
    MonkeyMoves(std::uint64_t seed, std::optional<int> scene);

    // The lines that start a round on a new app: the game's seed, then into the game.
    std::vector<std::string> opening();
    // The next action's line for the app's state now.
    std::string next(GameApp& app);

  private:
    std::string entry();
    std::string leave(GameApp& app);
    std::optional<std::string> press(GameApp& app);
    std::optional<std::string> touch(GameApp& app);
    std::optional<std::string> walk(GameApp& app);
    std::optional<std::string> drive(GameApp& app);
    std::optional<std::string> hit(GameApp& app, bool kill);
    std::string pointer();
    void learnLevels(GameApp& app);

    MonkeyRandom random_;
    std::optional<int> scene_;
    std::vector<std::string> pending_; // lines owed after the last one (boot after restart)
    std::vector<int> levelsByChapter_; // learnt in the gameplay scene; `play 0 1` until then
    bool pointerDown_ = false;
};

} // namespace app
