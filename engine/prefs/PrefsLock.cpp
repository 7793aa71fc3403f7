/*
 * Takes and drops the flock that keeps a second writer out of a store. take() makes the parent
 * folders, opens the side file, checks what it opened and then asks for the lock without waiting.
 * The open descriptor is the lock: the PrefsLock that owns it holds the store until it is
 * released, moved from or destroyed. Under Emscripten nothing is opened and the outcome is
 * Unavailable.
 */
#include "engine/prefs/PrefsLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

fs::path prefsLockFile(const fs::path& file) {
    fs::path out = file;
    out += "-lock";
    return out;
}

fs::path resolvedPrefsFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec)))
        return file;
    // A link whose target does not exist makes canonical() fail, and the path then comes back as
    // given.
    fs::path real = fs::canonical(file, ec);
    return ec ? file : real;
}

PrefsLock& PrefsLock::operator=(PrefsLock&& other) noexcept {
    if (this != &other) {
        // Our old descriptor is closed first; overwriting it would leave its lock held with
        // nothing left to release it.
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void PrefsLock::release() {
    if (fd_ >= 0)
        ::close(fd_); // closing drops the flock
    fd_ = -1;
}

PrefsLock PrefsLock::take(const fs::path& file, Outcome* outcome, std::string* why) {
#ifdef __EMSCRIPTEN__
    // One page, one store: the browser's storage has no second writer to keep out.
    (void)file;
    (void)why;
    *outcome = Outcome::Unavailable;
    return {};
#else
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec); // a failure shows when the store opens
    const fs::path lockFile = prefsLockFile(file);
    // Non-blocking, so that a FIFO in its place cannot hold the game up.
    const int fd =
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd < 0) {
        *outcome = Outcome::Unavailable;
        *why = std::strerror(errno);
        return {};
    }
    struct stat st {};
    // O_NONBLOCK lets a FIFO open, so the type is checked here, on the descriptor rather than the
    // path.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *outcome = Outcome::Unavailable;
        *why = lockFile.string() + " is not a regular file";
        return {};
    }
    // flock belongs to this one open, so a second take() in the same process is refused as InUse
    // too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        *outcome = error == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
        *why = error == EWOULDBLOCK ? "another process holds " + lockFile.string()
                                    : std::string(std::strerror(error));
        return {};
    }
    *outcome = Outcome::Held;
    return PrefsLock(fd);
#endif
}

} // namespace engine
