#pragma once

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

    // Opens the store at `file`, creating its directories and the file when absent. A file
    // that cannot be used is moved aside intact (`<name>.damaged-N`) and the store starts
    // empty on a fresh file; `*report` then holds one line saying so (empty otherwise). When
    // no file can be used at all the store runs in memory and the report says that too.
    // Without `report` the line goes to stderr.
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

    void commit();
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

    Image image_;
    KeySet dirty_;
    std::unique_ptr<PrefsDb> db_;
    std::filesystem::path file_;
    bool commitFailing_ = false;
};

} // namespace engine
