#pragma once
// `pursuit check`'s sound part: content/sounds/*.json must read cleanly, and every clip name
// the scenes and templates use must have a sound there (else the window plays nothing for it).

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// `files` are the scene and template files to look through, as they are to be named in the
// messages, relative to `contentRoot`. One message per problem.
std::vector<std::string> checkSounds(const std::filesystem::path& contentRoot,
                                     const std::vector<std::string>& files);

} // namespace app
