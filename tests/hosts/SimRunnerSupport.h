#pragma once

// Running the headless runner as a program from a test: file and shell
// helpers, and a fixture that plays one seeded script in a fresh folder.
// A target that uses the fixture defines GRUBBLESTOMPS_SIM_PROGRAM.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace simtest {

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

// The integer game keys of a `store` listing ("Game8_Star int 3"), by name.
inline std::map<std::string, std::string> storedIntegers(const std::string& text) {
    std::map<std::string, std::string> stored;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, type, value, more;
        if (!(words >> name >> type >> value) || words >> more) continue;
        if (name.rfind("Game", 0) != 0 || type != "int") continue;
        if (value.find_first_not_of("-0123456789") != std::string::npos) continue;
        stored[name] = value;
    }
    return stored;
}

#ifdef GRUBBLESTOMPS_SIM_PROGRAM
// One seeded run of a script in a new temporary folder (its data directory
// inside), which goes when the test ends.
class SimRoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sim-round-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // The runner's standard output; a run that does not exit 0 fails the test.
    std::string run(const std::string& script, int seed) {
        fs::path scriptFile = m_dir / "round.sim";
        std::ofstream(scriptFile) << script;
        std::string command = shellQuoted(GRUBBLESTOMPS_SIM_PROGRAM) + " --seed " + std::to_string(seed) +
                              " --data-dir " + shellQuoted(m_dir / "data") + " --script " + shellQuoted(scriptFile) +
                              " > " + shellQuoted(m_dir / "out") + " 2> " + shellQuoted(m_dir / "err");
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(m_dir / "err");
        return readAll(m_dir / "out");
    }

    fs::path m_dir;
};
#endif

} // namespace simtest
