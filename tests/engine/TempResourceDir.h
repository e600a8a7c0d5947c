#pragma once

#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace enginetest {

// A fresh directory as the only resource search path, for files a test
// writes itself; the search paths come back and the directory goes on
// destruction.
class TempResourceDir {
public:
    TempResourceDir() {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("grubble-resources-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(m_path);
        m_savedPaths = engine::FileUtils::shared().searchPaths();
        engine::FileUtils::shared().setSearchPaths({m_path.string()});
    }
    ~TempResourceDir() {
        engine::FileUtils::shared().setSearchPaths(m_savedPaths);
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempResourceDir(const TempResourceDir&) = delete;
    TempResourceDir& operator=(const TempResourceDir&) = delete;

    // Full path of a file in the directory (the directory itself for "").
    std::string path(const std::string& name = {}) const { return (m_path / name).string(); }
    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(m_path / name, std::ios::binary) << contents;
    }

private:
    std::filesystem::path m_path;
    std::vector<std::string> m_savedPaths;
};

} // namespace enginetest
