#pragma once
// A store file that lives as long as one script (or one soak round): removed with its SQLite
// side files when made and when done, so a run that crashed before it leaves none behind.

#include <filesystem>
#include <system_error>

namespace app::scenario {

class TemporaryStore {
  public:
    explicit TemporaryStore(std::filesystem::path path) : path_(std::move(path)) { removeAll(); }
    ~TemporaryStore() { removeAll(); }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    void removeAll() const {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal", "-commit", "-lock"})
            std::filesystem::remove(path_.string() + suffix, ec);
    }
    std::filesystem::path path_;
};

} // namespace app::scenario
