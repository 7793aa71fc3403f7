/*
 * Picks the font file by trying sources in turn and stopping at the first that answers: the
 * environment variable, a fixed list of paths, then a walk of the font directory. If nothing is
 * found, the message function reads the same variable again to tell which case failed.
 */
#include "app/window/FontFinder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace app::window {

namespace {

const char* const kFontEnv = "PURSUIT_FONT";

const std::vector<std::string>& candidates() {
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    };
    return paths;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

std::optional<std::string> findFont() {
    // A chosen path that is not a file ends the search with no result, so a mistyped name is
    // reported and not replaced by another font. An empty value counts as unset.
    if (const char* chosen = std::getenv(kFontEnv); chosen && *chosen)
        return isFile(chosen) ? std::optional<std::string>(chosen) : std::nullopt;
    for (const std::string& path : candidates())
        if (isFile(path))
            return path;
    std::vector<std::string> found;
    std::error_code ec;
    // A missing directory or a failed step sets ec and ends the walk; the files found so far still
    // count.
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".ttf")
            found.push_back(it->path().string());
    if (found.empty())
        return std::nullopt;
    // Directory order is unspecified, so sorting keeps the pick the same from run to run.
    std::sort(found.begin(), found.end());
    return found.front();
}

std::string noFontMessage() {
    const char* chosen = std::getenv(kFontEnv);
    if (chosen && *chosen)
        return std::string("pursuit window: the font ") + kFontEnv + "=" + chosen +
               " is not a file";
    return "pursuit window: no TrueType font found under /usr/share/fonts; install one "
           "(apt-get install fonts-dejavu-core) or name one with " +
           std::string(kFontEnv) + "=FILE.ttf";
}

} // namespace app::window
