#pragma once
// splitmix64's finaliser: every input bit moves about half the output bits, so neighbouring
// keys (grid cells, a counter) land in unrelated places of a table or a stream.

#include <cstdint>

namespace engine {

constexpr std::uint64_t mixBits(std::uint64_t v) {
    v ^= v >> 30;
    v *= 0xbf58476d1ce4e5b9ULL;
    v ^= v >> 27;
    v *= 0x94d049bb133111ebULL;
    return v ^ (v >> 31);
}

} // namespace engine
