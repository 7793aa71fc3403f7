#pragma once

#include "engine/prefs/Prefs.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite side of Prefs: opening and checking a store file, loading it, and writing one
// batch of changes. Statements are prepared once and reused for every frame.
class PrefsDb {
  public:
    struct Opened {
        std::unique_ptr<PrefsDb> db;
        std::vector<std::pair<std::string, PrefsValue>> rows;
        // When db is null: why, and whether the file exists but cannot be used as a store
        // (so moving it aside would help) rather than being merely busy or not creatable.
        std::string problem;
        bool unusableFile = false;
    };

    // Opens `file` read-write, creating it (and its directories) when absent.
    static Opened open(const std::filesystem::path& file);

    PrefsDb(const PrefsDb&) = delete;
    PrefsDb& operator=(const PrefsDb&) = delete;
    ~PrefsDb();

    bool begin();
    bool put(std::string_view key, const PrefsValue& value);
    bool erase(std::string_view key);
    bool commit();
    void rollback();
    // The message of the last failed step.
    const std::string& lastError() const { return lastError_; }

  private:
    explicit PrefsDb(sqlite3* db) : db_(db) {}

    bool prepareAll();
    bool run(sqlite3_stmt* stmt);

    sqlite3* db_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::string lastError_;
};

// Renames `file` to the first free `<name>.damaged-N`, taking its -wal, -shm and -journal
// companions along so the moved copy keeps every committed byte. Returns the new path, or
// an empty path with `*error` set.
std::filesystem::path movePrefsFileAside(const std::filesystem::path& file, std::string* error);

} // namespace engine
