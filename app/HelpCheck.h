#pragma once
// `pursuit check`'s registry part: every field and operation the registry names carries its
// line of help, so that print and help explain whatever a scene or a script can reach.

#include <string>
#include <vector>

namespace engine::meta {
class Registry;
}

namespace app {

// One message per registered field or operation without help, by type and then in the order
// of registration: "LevelManager.PlayerMain: no help" or "LevelManager.MakeMeACar(): no help".
std::vector<std::string> checkHelp(const engine::meta::Registry& registry);

} // namespace app
