#pragma once

// A test in a new temporary folder, which goes when the test ends, and the
// file and shell helpers of tests that run the game's programs.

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
        std::string pattern = (fs::temp_directory_path() / "grubblestomps-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
};

} // namespace runner
