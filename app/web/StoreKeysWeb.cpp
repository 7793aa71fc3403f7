// The store's keys for the frame trace in the web build: the browser store's entry for that
// path (web/store.js, engine/prefs/PrefsDbWeb.cpp) is a JSON object whose names are the keys.

// The class's SQLite handles are the desktop's; this build has no use for them.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "app/scenario/TraceHash.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

namespace app::scenario {
namespace {

// clang-format off
// The keys in byte order, one a line (malloc'd), or null when the store has no entry yet.
EM_JS(char*, pursuitStoreKeys, (const char* path), {
    const store = window.pursuitStore;
    const text = store ? store.read(UTF8ToString(path)) : null;
    if (!text) return 0;
    let keys;
    try { keys = Object.keys(JSON.parse(text)); } catch (e) { return 0; }
    keys.sort();
    const joined = keys.join("\n");
    const size = lengthBytesUTF8(joined) + 1;
    const buffer = _malloc(size);
    stringToUTF8(joined, buffer, size);
    return buffer;
});
// clang-format on

} // namespace

StoreKeys::StoreKeys(std::filesystem::path file) : file_(std::move(file)) {}

StoreKeys::~StoreKeys() = default;

bool StoreKeys::prepared() {
    return !file_.empty();
}

std::vector<std::string> StoreKeys::keys() {
    std::vector<std::string> out;
    if (!prepared())
        return out;
    char* text = pursuitStoreKeys(file_.c_str());
    if (!text)
        return out;
    std::istringstream lines(text);
    std::free(text);
    for (std::string key; std::getline(lines, key);)
        out.push_back(key);
    return out;
}

} // namespace app::scenario
