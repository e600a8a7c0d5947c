/*
 * Fills in the engine's writable directory, resource search paths and frame clock in one pass; a
 * value that can't be used is logged and startup carries on.
 */
#include "shell/JavaHost.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/host/HostServices.h"
#include "engine/platform/EngineNatives.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

void JavaHost::prepare() {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (files.writablePath().empty()) {
        std::string dir;
        // A variable set to an empty string counts as unset.
        if (const char* asked = std::getenv(dataDirVariable); asked && *asked) {
            dir = asked;
        } else {
            // With an error_code the call doesn't throw: on failure the path is empty, which the
            // check below catches.
            std::error_code ec;
            dir = std::filesystem::current_path(ec).string();
        }
        if (dir.empty() || !engine::host::installFileStore(dir))
            engine::log("Writable directory \"%s\" unusable: settings stay in memory", dir.c_str());
    }
    if (files.searchPaths().empty()) files.setSearchPaths(engine::host::defaultResourceDirs());

    if (const char* asked = std::getenv(frameSecondsVariable); asked && *asked) {
        const std::optional<double> seconds = engine::host::parseNumber(asked);
        // NaN fails the comparison, so it is refused like zero, negative and overlong values.
        if (seconds && *seconds > 0 && *seconds <= engine::natives::kMaxFrameSeconds) {
            // A clock that moves on by one frame at each reading.
            engine::natives::setFrameClock(
                [step = *seconds, frames = uint64_t{0}]() mutable { return step * static_cast<double>(frames++); });
        } else {
            engine::log("%s=\"%s\" is not a frame length (0 to %g s): frames take the real time", frameSecondsVariable,
                        asked, engine::natives::kMaxFrameSeconds);
        }
    }
}
