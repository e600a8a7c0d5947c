#pragma once

#include "engine/base/FileUtils.h"
#include "support/TempDirTest.h"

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
        m_savedPaths = engine::FileUtils::shared().searchPaths();
        engine::FileUtils::shared().setSearchPaths({m_path.string()});
    }
    ~TempResourceDir() { engine::FileUtils::shared().setSearchPaths(m_savedPaths); }
    TempResourceDir(const TempResourceDir&) = delete;
    TempResourceDir& operator=(const TempResourceDir&) = delete;

    // Full path of a file in the directory (the directory itself for "").
    std::string path(const std::string& name = {}) const { return (m_path / name).string(); }
    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(m_path / name, std::ios::binary) << contents;
    }

private:
    const runner::TempDir m_temp{"grubble-resources"};
    const std::filesystem::path& m_path = m_temp.path();
    std::vector<std::string> m_savedPaths;
};

} // namespace enginetest
