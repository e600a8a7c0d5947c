#pragma once

// Temporary folders of tests (TempDir, and TempDirTest: a test in one), and
// the file and shell helpers of tests that run the game's programs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace runner {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A new folder of its own in the temporary folder, named from `prefix` and
// made unique (other test runs on the machine share the temporary folder);
// it goes, with everything in it, when the object does. A folder that can't
// be made fails the running test, and path() is empty.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "grubblestomps-test") {
        std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        else
            ADD_FAILURE() << "no temporary folder " << pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// A shell command run with no room for any file (a file-size limit of 0
// bytes). What it prints, standard error included, goes through a pipe,
// which the limit doesn't cover, into `output`; then the line "exit N" with
// its exit status as the shell gives it (128 + S when signal S ended it).
// Returns that status, or -1 when the line is missing.
inline int runWithNoFileRoom(const std::string& command, const fs::path& output) {
    const std::string line = "(ulimit -f 0; " + command + " 2>&1; echo \"exit $?\") | cat > " + shellQuoted(output);
    (void)std::system(line.c_str());
    const std::string text = readAll(output);
    const std::size_t at = text.rfind("exit ");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 5);
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_temp.path();
        ASSERT_FALSE(m_dir.empty());
    }

    TempDir m_temp;
    fs::path m_dir;
};

} // namespace runner
