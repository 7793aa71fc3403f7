#pragma once
// Builds a GLSL ES program from its two stages; on failure, the driver's log.

#include <cstdint>
#include <string>

namespace view::gl {

struct Api;

// 0 when it failed, with `error` set.
std::uint32_t buildProgram(const Api& gl, const char* vertex, const char* fragment,
                           std::string& error);

} // namespace view::gl
