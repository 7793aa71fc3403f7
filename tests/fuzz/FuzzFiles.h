#pragma once
// Scratch files for fuzz inputs that the code under test reads by name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A directory of this process's own, made on first use and reused for every input.
const std::filesystem::path& scratchDir();
// Writes `bytes` to `file`, replacing it.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string_view asText(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
