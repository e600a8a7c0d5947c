#pragma once

// Shared pieces of the fuzz targets. Each target is one source file with
// LLVMFuzzerTestOneInput; it links either with libFuzzer (the clang fuzz
// build, scripts/fuzz) or with ReplayMain.cpp, which runs the kept corpus
// and the regression cases as an ordinary test.

#include "engine/base/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// A rule the input broke: named, so a saved case says which check it is
// for, and ended like a crash, so libFuzzer keeps the input.
[[noreturn]] inline void broken(const char* check, const std::string& detail) {
    std::fprintf(stderr, "fuzz check %s failed: %s\n", check, detail.c_str());
    std::abort();
}
#define FUZZ_CHECK(check, condition, detail)                                                                           \
    do {                                                                                                               \
        if (!(condition)) ::fuzz::broken(check, detail);                                                               \
    } while (0)

// Engine log lines cost time and say nothing here.
class QuietLog final : public engine::LogSink {
public:
    void engineLog(std::string_view) override {}
    void platformLog(engine::LogPriority, std::string_view, std::string_view) override {}
    void messageBox(std::string_view, std::string_view) override {}
};

inline void quietLogs() {
    static QuietLog sink;
    engine::setLogSink(&sink);
}

// A private directory for the process's files, removed at its exit. In
// memory where the system has such a folder: the store syncs what it writes,
// which on a disk would cost most of the run.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "grubble-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// A number for a message, whatever its size.
inline std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

inline void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fuzz
