#pragma once

#include "engine/prefs/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The SQLite side of Prefs: opening and checking a store file, loading it, and writing one
// batch of changes. Statements are prepared once and reused for every frame.
//
// The file's format and what makes a store valid are described at the top of PrefsDb.cpp.
class PrefsDb {
  public:
    struct Opened {
        std::unique_ptr<PrefsDb> db;
        std::vector<std::pair<std::string, PrefsValue>> rows;
        PrefsStatus status = PrefsStatus::Opened;
        // Why the store could not be used (or written), when status says so.
        std::string problem;
        // A side file found damaged and written afresh (the store itself opened): said in the
        // opening's report.
        std::string notice;
    };

    // Opens `file` read-write, creating it (and its directories) when absent. Nothing is
    // changed or moved here: the status says what the caller should do.
    static Opened open(const std::filesystem::path& file, const char* vfs = nullptr);

    PrefsDb(const PrefsDb&) = delete;
    PrefsDb& operator=(const PrefsDb&) = delete;
    ~PrefsDb();

    bool begin();
    bool put(std::string_view key, const PrefsValue& value);
    bool erase(std::string_view key);
    // Raises the commit number inside the transaction and commits.
    bool commit();
    // Syncs the log and records the commit number beside the file (checkpoint() does too).
    bool makeDurable();
    void rollback();
    // Copies the log into the main file, as far as no reader holds it back.
    bool checkpoint();
    std::int64_t commitNumber() const { return commitNumber_; }
    // Whether the number beside the file is the last commit's.
    bool isDurable() const { return recordedNumber_ == commitNumber_; }
    // The message of the last failed step.
    const std::string& lastError() const { return lastError_; }

  private:
    PrefsDb(sqlite3* db, std::filesystem::path file, std::int64_t commitNumber)
        : db_(db), file_(std::move(file)), commitNumber_(commitNumber) {}

    bool prepareAll();
    bool run(sqlite3_stmt* stmt);
    void recordCommitNumber();

    sqlite3* db_;
    std::filesystem::path file_;
    std::int64_t commitNumber_ = 0;
    std::int64_t recordedNumber_ = -1; // the number last written beside the file
    bool sidecarFailing_ = false;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    std::string lastError_;
};

// CRC-32 (IEEE) of a stored value as its row holds it: key, kind and value.
std::uint32_t prefsChecksum(std::string_view key, const PrefsValue& value);

// What stands at `file` when it is not a regular file (nor absent): "a directory", "a FIFO",
// ..., also for its -wal, -shm and -commit companions. Looks without opening anything.
std::optional<std::string> prefsPathProblem(const std::filesystem::path& file);

// Renames `file` to the first free `<name>.damaged-N`, taking its -wal, -shm, -journal and
// -commit companions along so the moved copy keeps every committed byte. Returns the new
// path, or an empty path with `*error` set.
std::filesystem::path movePrefsFileAside(const std::filesystem::path& file, std::string* error);

} // namespace engine
