#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The one-writer rule of a store file: an advisory lock (flock) on `<file>-lock`, held from
// the moment the store is opened until it is closed. The lock file itself holds nothing and
// stays; only the kernel's lock on it matters, and the kernel drops it when the process dies,
// so a killed game never leaves a store locked.
class PrefsLock {
  public:
    enum class Outcome {
        Held,       // this process is the store's one writer
        InUse,      // another process holds it
        Unavailable // no lock file can be made here (a read-only folder): nothing to guard
    };

    PrefsLock() = default;
    PrefsLock(PrefsLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    PrefsLock& operator=(PrefsLock&& other) noexcept;
    PrefsLock(const PrefsLock&) = delete;
    PrefsLock& operator=(const PrefsLock&) = delete;
    ~PrefsLock() { release(); }

    // Takes the lock of the store at `file` (its directories are made when absent) without
    // waiting. `*why` says what stood in the way when the outcome is not Held.
    static PrefsLock take(const std::filesystem::path& file, Outcome* outcome, std::string* why);

    bool held() const { return fd_ >= 0; }
    void release();

  private:
    explicit PrefsLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// `<file>-lock`.
std::filesystem::path prefsLockFile(const std::filesystem::path& file);

// The path a store really lives at: a symbolic link (or a chain of them) is followed, so that
// the side files SQLite places beside the real file (its log) and the ones the store places
// (`-commit`, `-lock`) sit together. Anything else is returned as given.
std::filesystem::path resolvedPrefsFile(const std::filesystem::path& file);

} // namespace engine
