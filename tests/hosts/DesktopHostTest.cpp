// The desktop host: its options, the window it fits to the screen, and what it
// says on standard error when the display can't be opened.

#include "hosts/desktop/DesktopOptions.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<DesktopOptions> parse(std::vector<std::string> words, std::string& error) {
    words.insert(words.begin(), "grubblestomps");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(DesktopOptions, BadOptionsNameTheOptionAndWhatItTakes) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT with each side 64 to 16384 pixels, not \"10x10\""},
        {{"--size=800x20000"}, "--size needs WIDTHxHEIGHT with each side 64 to 16384 pixels, not \"800x20000\""},
        {{"--size", "big"}, "--size needs WIDTHxHEIGHT with each side 64 to 16384 pixels, not \"big\""},
        {{"--size"}, "--size needs a value"},
        {{"--quiet", "--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir needs a directory"},
        {{"--seed", "-4"}, "--seed needs a whole number >= 0, not \"-4\""},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"--no-java=1"}, "--no-java takes no value"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }

    std::string error;
    auto options = parse({"--size=600x800", "--seed", "7", "--quiet", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->windowWidth, 600);
    EXPECT_EQ(options->windowHeight, 800);
    EXPECT_EQ(options->seed, 7u);
    EXPECT_TRUE(options->quiet);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    options = parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->windowWidth, 0) << "no size given: fitted to the screen";
}

TEST(DesktopOptions, TheWindowIsTheLargestPortraitThatFits) {
    struct Case {
        int areaWidth;
        int areaHeight;
        WindowSize window;
    };
    const Case cases[] = {
        {1280, 720, {540, 720}},   // a laptop screen: the height decides
        {1920, 1040, {780, 1040}}, // under a task bar
        {600, 2000, {600, 800}},   // a tall narrow area: the width decides
        {1000, 1001, {750, 1000}}, // whole steps of 3 × 4 pixels
        {20, 30, {48, 64}},        // never below the smallest window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaWidth) + "x" + std::to_string(c.areaHeight));
        EXPECT_EQ(portraitSizeWithin(c.areaWidth, c.areaHeight), c.window);
    }
}

struct HostRun {
    int exitCode = -1;
    std::string err;
};

// The host with a display that nothing answers, so it stops before a window.
HostRun runWithoutAnswer(const std::string& args) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("desktop-host-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string command =
        "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:9173 XDG_RUNTIME_DIR=" + dir.string() +
        " " GRUBBLESTOMPS_DESKTOP_PROGRAM " --data-dir " + (dir / "data").string() + " " + args + " 2> " +
        (dir / "err").string();
    const int status = std::system(command.c_str());
    HostRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "err");
    std::ostringstream text;
    text << in.rdbuf();
    run.err = text.str();
    fs::remove_all(dir);
    return run;
}

TEST(DesktopHostProgram, AnUnreachableDisplayIsNamedAfterTheEventLog) {
    HostRun run = runWithoutAnswer("");
    EXPECT_EQ(run.exitCode, 3) << "no window";
    // The event log in the runner's format, the data dir first.
    EXPECT_EQ(run.err.rfind("[   0.000] log data dir ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("grubblestomps: can't open the display DISPLAY=:9173"), std::string::npos) << run.err;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("[", 0) == 0 || line.rfind("grubblestomps: ", 0) == 0) << line;
}

// A file-size limit at launch, with a damaged settings file whose copy is
// written at once: the copy fails and says why, and the host goes on to the
// display (which nothing answers).
TEST(DesktopHostProgram, AFileSizeLimitFailsTheWriteInsteadOfEndingTheHost) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("desktop-fsize-" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json") << R"({"Game_Level": {"type": "int", "value": 3}, "Bad": 1})";
    const std::string command =
        "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:9173 XDG_RUNTIME_DIR=" + dir.string() +
        " " GRUBBLESTOMPS_DESKTOP_PROGRAM " --data-dir " + (dir / "data").string();
    const int status = runner::runWithNoFileRoom(command, dir / "out");
    const std::string text = runner::readAll(dir / "out");
    fs::remove_all(dir);
    EXPECT_EQ(status, 3) << text;
    EXPECT_NE(text.find("could not be kept aside"), std::string::npos) << text;
    EXPECT_NE(text.find("File too large"), std::string::npos) << text;
}

TEST(DesktopHostProgram, QuietPrintsOnlyTheErrors) {
    HostRun run = runWithoutAnswer("--quiet");
    EXPECT_EQ(run.exitCode, 3) << "no window";
    std::istringstream lines(run.err);
    std::vector<std::string> ours;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("grubblestomps: ", 0) == 0 || line.rfind("[", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u) << run.err;
    EXPECT_EQ(ours[0].rfind("grubblestomps: can't open the display DISPLAY=:9173", 0), 0u);

    run = runWithoutAnswer("--size 10x10");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("grubblestomps: --size needs WIDTHxHEIGHT", 0), 0u) << run.err;
}

} // namespace
