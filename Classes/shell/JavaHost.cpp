#include "shell/JavaHost.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostServices.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

void JavaHost::prepare() {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (files.writablePath().empty()) {
        std::string dir;
        if (const char* asked = std::getenv(dataDirVariable); asked && *asked) {
            dir = asked;
        } else {
            std::error_code ec;
            dir = std::filesystem::current_path(ec).string();
        }
        if (dir.empty() || !engine::host::installFileStore(dir))
            engine::log("Writable directory \"%s\" unusable: settings stay in memory", dir.c_str());
    }
    if (files.searchPaths().empty()) files.setSearchPaths(engine::host::defaultResourceDirs());
}
