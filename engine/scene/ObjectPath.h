#pragma once
// One rule for an object path wherever it is written (a scene file's reference or override, a
// script, a lookup in the world): the path names every object reached by following its names
// from where it starts, each step going to every live child of that name. Exactly one such
// object is the answer; none "names no object"; more than one "is ambiguous: N objects named
// "X" under "/P"", an error where the path was written, never a silent first pick.

#include "engine/EngineFwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PathLookup {
    GameObject* object = nullptr; // null: `error` says why
    std::string error;
};

// Follows `steps` ("a/b", "." to stay, ".." to go up; "" for none) from `matched`, the objects
// the path so far, `matchedPath` ("/Root" or an object's path), has named.
PathLookup followPath(std::vector<GameObject*> matched, std::string_view matchedPath,
                      std::string_view steps);

// "/Name", the path of a root named `name`.
std::string rootPath(std::string_view name);

// "/Root/Child" (the leading slash may be left out) through every loaded scene's roots.
PathLookup resolvePath(const World& world, std::string_view path);

} // namespace engine
