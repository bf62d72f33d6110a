// What the fuzz targets share: a scratch content folder of this process, into which each
// input is written as the file the reader under test opens. It lives in memory (/dev/shm)
// where there is such a place: thousands of small writes to a disk cost more than the
// readers themselves.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace wsfuzz {

inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "ws-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        std::filesystem::create_directories(pattern + "/scenes");
        std::filesystem::create_directories(pattern + "/prefabs");
        // Gone when the run ends, however many inputs it took.
        static struct Cleanup {
            std::string path;
            ~Cleanup() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } cleanup{pattern};
        return pattern;
    }();
    return dir;
}

inline void WriteScratch(const std::string& relPath, std::string_view bytes) {
    std::ofstream out(ScratchDir() + "/" + relPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace wsfuzz
