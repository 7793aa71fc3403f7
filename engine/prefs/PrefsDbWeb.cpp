// The store's backend in the browser (the web build only, in place of PrefsDb.cpp): a store
// "file" is one record of the page's store (web/store.js, IndexedDB), "its path" -> a JSON
// object of key -> [kind, value] with kind "i" (int), "f" (float) or "s" (string). The page
// reads the player's record before the module starts; a commit hands the frame's changes to
// the page, which applies them to its copy at once and writes the whole record in one
// transaction, retrying a failed write (and saying so on the page) until it succeeds. A
// commit therefore never fails here: the page keeps it. A temporary store (the scenario
// runner's, one per script, under /tmp) lives in the page's memory only.
//
// An entry that is not such an object (damaged, or written by something else) opens as
// damaged; Prefs then moves it aside to "<path>.damaged-N" and starts from defaults, as on
// the desktop.

#include "engine/prefs/PrefsDb.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

// clang-format off
EM_JS(void, pursuitStoreInit, (), {
    if (!Module.pursuitPending) Module.pursuitPending = new Map();
});

// 0: absent, 1: present (its text through *out, malloc'd).
EM_JS(int, pursuitStoreRead, (const char* path, char** out), {
    const text = window.pursuitStore.read(UTF8ToString(path));
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    HEAP32[out >> 2] = buffer;
    return 1;
});

EM_JS(void, pursuitStoreBegin, (const char* path), {
    Module.pursuitPending.set(UTF8ToString(path), []);
});

EM_JS(void, pursuitStorePut, (const char* path, const char* key, int kind, const char* value), {
    const k = ["i", "f", "s"][kind];
    const text = UTF8ToString(value);
    Module.pursuitPending.get(UTF8ToString(path))
        .push([UTF8ToString(key), kind < 0 ? null : [k, k === "s" ? text : Number(text)]]);
});

EM_JS(void, pursuitStoreCommit, (const char* path), {
    const name = UTF8ToString(path);
    const changes = Module.pursuitPending.get(name) || [];
    Module.pursuitPending.delete(name);
    window.pursuitStore.commit(name, changes);
});

EM_JS(void, pursuitStoreRollback, (const char* path), {
    Module.pursuitPending.delete(UTF8ToString(path));
});

// Moves the entry to the first free "<path>.damaged-N"; that name, malloc'd.
EM_JS(char*, pursuitStoreMoveAside, (const char* path), {
    const aside = window.pursuitStore.moveAside(UTF8ToString(path));
    const size = lengthBytesUTF8(aside) + 1;
    const buffer = _malloc(size);
    stringToUTF8(aside, buffer, size);
    return buffer;
});
// clang-format on

std::string takeString(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// The stored entry's rows; false when it is not a store.
bool parseRows(const std::string& text, std::vector<std::pair<std::string, PrefsValue>>& rows) {
    const nlohmann::json store = nlohmann::json::parse(text, nullptr, false);
    if (!store.is_object())
        return false;
    for (const auto& [key, entry] : store.items()) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
            return false;
        const std::string kind = entry[0].get<std::string>();
        const nlohmann::json& v = entry[1];
        if (kind == "i" && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
            v.get<std::int64_t>() <= INT32_MAX)
            rows.emplace_back(key, static_cast<int>(v.get<std::int64_t>()));
        else if (kind == "f" && v.is_number())
            rows.emplace_back(key, v.get<float>());
        else if (kind == "s" && v.is_string())
            rows.emplace_back(key, v.get<std::string>());
        else
            return false;
    }
    return true;
}

std::string valueText(const PrefsValue& value) {
    if (const int* i = std::get_if<int>(&value))
        return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*f));
        return buffer;
    }
    return std::get<std::string>(value);
}

} // namespace

PrefsDb::Opened PrefsDb::open(const std::filesystem::path& file, const char*) {
    pursuitStoreInit();
    Opened out;
    char* text = nullptr;
    if (pursuitStoreRead(file.c_str(), &text) > 0) {
        const std::string stored = takeString(text);
        if (!parseRows(stored, out.rows)) {
            out.rows.clear();
            out.status = PrefsStatus::Replaced;
            out.problem = "its stored entry is not a store";
            return out;
        }
    }
    out.db.reset(new PrefsDb(nullptr, file, 0));
    return out;
}

PrefsDb::~PrefsDb() = default;

bool PrefsDb::begin() {
    pursuitStoreBegin(file_.c_str());
    return true;
}

bool PrefsDb::put(std::string_view key, const PrefsValue& value) {
    const std::string k(key);
    pursuitStorePut(file_.c_str(), k.c_str(), static_cast<int>(value.index()),
                    valueText(value).c_str());
    return true;
}

bool PrefsDb::erase(std::string_view key) {
    const std::string k(key);
    pursuitStorePut(file_.c_str(), k.c_str(), -1, "");
    return true;
}

bool PrefsDb::commit() {
    pursuitStoreCommit(file_.c_str());
    ++commitNumber_;
    return true;
}

// The page's store has no log to sync nor to copy: each record is written whole.
bool PrefsDb::makeDurable() {
    return true;
}

bool PrefsDb::checkpoint() {
    return true;
}

void PrefsDb::rollback() {
    pursuitStoreRollback(file_.c_str());
}

std::optional<std::string> prefsPathProblem(const std::filesystem::path&) {
    return std::nullopt; // a storage entry is always an entry
}

std::filesystem::path movePrefsFileAside(const std::filesystem::path& file, std::string* error) {
    const std::string aside = takeString(pursuitStoreMoveAside(file.c_str()));
    if (aside.empty() && error)
        *error = "the browser's storage refused the copy";
    return aside;
}

} // namespace engine
