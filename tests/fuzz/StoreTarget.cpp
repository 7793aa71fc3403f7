// The store opening a damaged file. The input is the main file; or, when its first byte is 1,
// a main file and its log, split where the next two bytes say. Whatever the bytes, opening
// must not crash, a file moved aside must keep them exactly (main file and log alike), and
// the store that opens after must be sound: the file it then writes opens again without any
// report.
#include "FuzzFiles.h"

#include "engine/prefs/Prefs.h"

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
    std::string bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

void clear(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        fs::remove_all(entry.path(), ec);
}

void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = fuzz::scratchDir() / "store";
    fs::create_directories(dir);
    clear(dir);
    const fs::path file = dir / "prefs.db";
    std::string_view bytes = fuzz::asText(data, size);
    std::string_view log;
    if (size >= 3 && data[0] == 1) {
        const std::size_t split = ((std::size_t{data[1]} << 8) | data[2]) % (size - 2);
        log = bytes.substr(3 + split);
        bytes = bytes.substr(3, split);
    }
    fuzz::writeFile(file, bytes);
    if (!log.empty())
        fuzz::writeFile(fs::path(file.string() + "-wal"), log);

    engine::PrefsOpening opened = engine::Prefs::open(file);
    if (opened.status == engine::PrefsStatus::Replaced) {
        check(readAll(file.string() + ".damaged-1") == bytes);
        check(readAll(file.string() + ".damaged-1-wal") == log);
    }
    engine::Prefs& prefs = opened.prefs;
    prefs.setInt("Coins", prefs.getInt("Coins", 0) + 1);
    prefs.setString("note", prefs.getString("note") + "x");
    prefs.close();
    if (opened.status == engine::PrefsStatus::Opened ||
        opened.status == engine::PrefsStatus::Replaced) {
        engine::PrefsOpening again = engine::Prefs::open(file);
        check(again.status == engine::PrefsStatus::Opened && again.report.empty());
    }
    return 0;
}
