// The persistent store's per-frame commit against the two obvious alternatives: one
// autocommitted SQLite write per change, and rewriting a small file (fsync + rename) per
// change. items_per_second is changes saved per second of wall time in every case (fsync
// waits are not CPU time).
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BenchDir {
  public:
    explicit BenchDir(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("pursuit-bench-prefs-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const char* name) const { return path_ / name; }

  private:
    fs::path path_;
};

// More keys than any frame writes, so every write in a frame lands on a distinct key.
std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("progress.level" + std::to_string(i));
    return keys;
}

void BM_PrefsFrameCommit(benchmark::State& state) {
    const auto perFrame = static_cast<int>(state.range(0));
    BenchDir dir("frame" + std::to_string(perFrame));
    engine::Prefs prefs = engine::Prefs::openFile(dir / "prefs.db");
    const std::vector<std::string> keys = makeKeys();
    std::size_t next = 0;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            prefs.setInt(keys[next], ++value);
            next = (next + 1) % keys.size();
        }
        prefs.commit();
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_PrefsFrameCommit)->ArgName("writesPerFrame")->Arg(1)->Arg(10)->Arg(100)->UseRealTime();

// WAL mode like the store. With synchronous=NORMAL (1, the store's level) the difference is
// the batching alone; with SQLite's default FULL (2) every autocommit also waits for an fsync.
void BM_SqliteAutocommitPerChange(benchmark::State& state) {
    BenchDir dir("autocommit");
    sqlite3* db = nullptr;
    sqlite3_open((dir / "raw.db").c_str(), &db);
    const std::string sync = state.range(0) == 2 ? "FULL" : "NORMAL";
    sqlite3_exec(db, ("PRAGMA journal_mode=WAL; PRAGMA synchronous=" + sync + ";").c_str(), nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                 " value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, 1, ?2)", -1,
                       &insert, nullptr);
    const std::vector<std::string> keys = makeKeys();
    std::size_t next = 0;
    int value = 0;
    for (auto _ : state) {
        const std::string& key = keys[next];
        next = (next + 1) % keys.size();
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, ++value);
        if (sqlite3_step(insert) != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteAutocommitPerChange)->ArgName("synchronous")->Arg(1)->Arg(2)->UseRealTime();

// The classic safe save: write the whole file anew, fsync it, rename it over the old one.
void BM_RewriteFileFsyncRenamePerChange(benchmark::State& state) {
    BenchDir dir("rewrite");
    const fs::path file = dir / "prefs.txt";
    const fs::path temp = dir / "prefs.txt.tmp";
    const std::vector<std::string> keys = makeKeys();
    std::vector<int> values(50, 0); // a small file: 50 lines, about 1.2 KB
    std::size_t next = 0;
    int value = 0;
    for (auto _ : state) {
        values[next] = ++value;
        next = (next + 1) % values.size();
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i)
            text += keys[i] + "=" + std::to_string(values[i]) + "\n";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok || std::rename(temp.c_str(), file.c_str()) != 0)
            state.SkipWithError("write, fsync or rename failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewriteFileFsyncRenamePerChange)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
