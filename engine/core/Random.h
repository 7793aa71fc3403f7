#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Seeded xoshiro128** generator. The same seed gives the same draws on every platform and
// library version, which std:: distributions do not promise, so scenarios replay exactly.
class Random {
  public:
    explicit Random(uint64_t seed = 0) { this->seed(seed); }

    void seed(uint64_t seed);

    uint32_t nextU32();
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform between min and max, both ends included (either order).
    float range(float min, float max);
    // Uniform in [min, maxExclusive); min when maxExclusive <= min.
    int range(int min, int maxExclusive);
    // True with probability p; always consumes one draw so later draws do not depend on p.
    bool chance(float p);

  private:
    std::array<uint32_t, 4> state_{};
};

} // namespace engine
