#pragma once

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/host/HostServices.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// Set-up steps the headless runner and the desktop host take the same way.
// Failures are told on standard error behind the program's name.
namespace hostsetup {

// The given resource folder, or the default ones; nothing when the given one
// is not a folder.
inline std::optional<std::vector<std::string>> resourceDirs(const std::optional<std::string>& given,
                                                            const char* program) {
    if (!given) return engine::host::defaultResourceDirs();
    std::error_code ec;
    if (!std::filesystem::is_directory(*given, ec)) {
        std::fprintf(stderr, "%s: no resource directory %s\n", program, given->c_str());
        return std::nullopt;
    }
    return std::vector<std::string>{*given};
}

// Why `dir` can't be made or used as a directory, in words.
inline std::string dataDirProblem(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return "it is not a directory";
    // A parent that is a file, a folder without write permission ...
    std::filesystem::create_directories(dir, ec);
    return ec ? ec.message() : "it can't be made a directory";
}

// Makes `dir` the writable directory, names it on the log ("data dir DIR/")
// and installs the settings store there. The line comes before the store
// reads its file, so it is the first one even when that file is corrupt and
// the store says so.
inline bool useDataDir(const std::string& dir, const char* program) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const bool usable = files.setWritablePath(dir);
    if (usable) engine::log("data dir %s", files.writablePath().c_str());
    if (!usable || !engine::host::installFileStore(dir)) {
        std::fprintf(stderr, "%s: can't use data directory %s: %s\n", program, dir.c_str(),
                     dataDirProblem(dir).c_str());
        return false;
    }
    return true;
}

} // namespace hostsetup
