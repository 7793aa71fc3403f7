#pragma once

#include "engine/prefs/PrefsLock.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;

class PrefsDb;
struct PrefsOpening;

// How a store file was found when opened.
enum class PrefsStatus {
    Opened,      // a store that saves (new, or the file's own values)
    Replaced,    // damaged: moved aside intact, a fresh store from defaults
    ReadOnly,    // a valid store that cannot be written: its values, kept in memory only
    NotAFile,    // not a regular file: refused and left alone; in memory from defaults
    Unavailable, // cannot be read or created: left alone; in memory from defaults
    InUse,       // another process has it open: left alone; nothing was read
};

// The persistent store: int, float and string values by case-sensitive key.
//
// Reads are served from an in-memory image loaded at open. Writes change the image at once
// and mark the key dirty; commit() writes every dirty key in one SQLite transaction (WAL
// mode), so a crash loses at most the changes since the last commit and never a half frame.
// Nothing here throws: a failed commit is logged and the changes stay queued.
class Prefs {
  public:
    // No file behind it: commit() only forgets the queue.
    static Prefs inMemory();

    // Opens the store at `file`, creating its directories and the file when absent. A
    // damaged file (its structure, a value failing its checksum, or a log that lost commits)
    // is moved aside intact (`<name>.damaged-N`, with its companions) and the store starts
    // from defaults on a fresh file. Nothing else is ever moved: a path that is not a regular
    // file is left alone, and a valid store that cannot be written is read and kept in memory.
    // The opening's report is one line, empty when the store simply opened. `vfs` names an
    // SQLite VFS (tests inject faults through one); null is SQLite's default.
    //
    // One process writes a store at a time: the store's lock is held from here until close(),
    // and a store another process holds is not opened at all (status InUse). A symbolic link
    // is followed first, so every side file sits beside the real file. A main file that is
    // gone while its side files remain (its log, its commit number) is reported and the side
    // files are moved aside as a damaged store's are.
    static PrefsOpening open(const std::filesystem::path& file, const char* vfs = nullptr);
    // The one-line refusal open() gives when `file` (or a companion of it) is not a regular
    // file; nothing when it is one or is absent. Looks without opening, so a FIFO cannot block.
    static std::optional<std::string> notAStoreFile(const std::filesystem::path& file);
    // open() for callers that only pass the report on. Without `report` the line goes to
    // stderr.
    static Prefs openFile(const std::filesystem::path& file, std::string* report = nullptr);

    // $XDG_DATA_HOME/pursuit/prefs.db, else $HOME/.local/share/pursuit/prefs.db.
    static std::filesystem::path defaultFile();
    // The same rule on given values (null or empty means unset).
    static std::filesystem::path defaultFileFrom(const char* xdgDataHome, const char* home);

    Prefs(Prefs&& other) noexcept;
    Prefs& operator=(Prefs&& other) noexcept;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    ~Prefs();

    // Absent key, or a key holding another type: the default.
    int getInt(std::string_view key, int def) const;
    float getFloat(std::string_view key, float def) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;
    // The stored value whatever its type, or nothing when absent (scenario `pref KEY`).
    std::optional<PrefsValue> value(std::string_view key) const;

    // Setting a key to the value it already holds queues nothing.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);

    // Keys changed since the last successful commit (several changes to one key count once).
    std::size_t pendingWrites() const { return dirty_.size(); }
    // Whether commits reach a file (false in memory, and once closed).
    bool saving() const { return db_ != nullptr; }
    // The changes the last close() could not save.
    std::size_t unsavedAtClose() const { return unsavedAtClose_; }

    void commit();
    // Changes that belong together (a won level's unlock and its coins, a daily bonus's claim
    // and the coins it counts up) reach the file in one commit: the next `commits` commits
    // keep the changes queued (reads see them at once), until releaseCommits() or the count
    // runs out. A longer hold outlasts a shorter one; close() always commits.
    void holdCommits(int commits);
    void releaseCommits() { heldCommits_ = 0; }
    bool commitsHeld() const { return heldCommits_ > 0; }
    // The next commit also copies the log into the main file (a scene load asks for it), so
    // the main file holds the progress and not only the log. Commits checkpoint on their own
    // too, at a bound of log pages and of time.
    void requestCheckpoint() { checkpointRequested_ = true; }
    // Syncs the log and records the last commit beside the file, so that a damaged log that
    // loses it is detected. Commits do this on their own: at most once a second while frames
    // keep writing, at the first quiet frame after them, and at each checkpoint, so a frame
    // that writes costs no sync.
    void makeDurable();
    // Commits, then closes the file; the store then behaves as an in-memory one. Idempotent.
    void close();

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Image = std::unordered_map<std::string, PrefsValue, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    Prefs(std::unique_ptr<PrefsDb> db, std::filesystem::path file);

    const PrefsValue* find(std::string_view key) const;
    void set(std::string_view key, PrefsValue value);
    void markDirty(std::string_view key);
    bool writeDirty();
    void checkpointIfDue(bool quiet);

    Image image_;
    KeySet dirty_;
    std::unique_ptr<PrefsDb> db_;
    PrefsLock lock_;
    std::filesystem::path file_;
    std::size_t unsavedAtClose_ = 0;
    bool commitFailing_ = false;
    bool checkpointRequested_ = false;
    int heldCommits_ = 0;
    std::chrono::steady_clock::time_point lastCheckpoint_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDurable_ = lastCheckpoint_;
};

struct PrefsOpening {
    Prefs prefs;
    PrefsStatus status = PrefsStatus::Opened;
    std::string report;
};

} // namespace engine
