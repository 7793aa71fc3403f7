/*
 * Gives each fuzz process its own scratch folder and turns input bytes into files or text.
 */
#include "FuzzFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {

const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        // The process id keeps fuzzers running side by side out of each other's files.
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("pursuit-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    // Removed when the process ends normally; a crash leaves it for a look.
    static const bool cleaned = [] {
        // Registered after `dir` is built, so it runs before `dir` is destroyed and can still read
        // the path.
        return std::atexit([] {
                   std::error_code ec;
                   std::filesystem::remove_all(scratchDir(), ec);
               }) == 0;
    }();
    (void)cleaned;
    return dir;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view asText(const std::uint8_t* data, std::size_t size) {
    // Only a view: the caller's bytes must outlive it.
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
