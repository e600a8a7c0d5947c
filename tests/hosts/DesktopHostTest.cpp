// The desktop host: its options, the window it fits to the screen, and what it
// says on standard error when the display can't be opened.

#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/WindowInput.h"
#include "support/TempDirTest.h"

#include <SDL.h>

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

// Runs the option parser on `words` as a program's main would receive them. Each argv entry points
// into the buffer of a string in this by-value copy, so the pointers hold only until the function
// returns. A failed parse comes back empty, with its message in `error`.
std::optional<DesktopOptions> parse(std::vector<std::string> words, std::string& error) {
    // The program name goes in before any pointer is taken: the insert moves the strings, and
    // pointers collected earlier could be left dangling.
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
    // The table covers a value given as the next word and after an equals sign, a value that is
    // missing or empty, and a value given to a flag that takes none. The last row is an option
    // that does not exist.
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
        // A fresh string for each case, so a message left by the one before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }

    std::string error;
    // Mixes both spellings of a value in one command line, so an option that takes the next word
    // must not swallow the option after it.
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
    // The expected sizes are n steps of 3 × 4, with n the smaller of width / 3 and height / 4,
    // rounded down. For 1280 × 720 that is min(426, 180) = 180, so 540 × 720. For 20 × 30 it is
    // min(6, 7) = 6, so 18 × 24, which the minimum raises to 48 × 64.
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

// A window of another shape than the design letterboxes the picture; touches
// on it reach the game in the picture's own points, bars taken off.
TEST(WindowPicture, TouchesAreMappedThroughTheBars) {
    const engine::Size design(768, 1024);
    struct Case {
        int windowWidth;
        int windowHeight;
        engine::Size frame;       // the view's frame: the picture's size
        engine::Point press;      // a window point
        bool onPicture;           // a touch may start there
        engine::Point framePoint; // where it lands, moved onto the picture from a bar
    };
    const Case cases[] = {
        // The design's own shape: no bars, window points are frame points.
        {576, 768, {576, 768}, {10, 20}, true, {10, 20}},
        // Wide (900 × 500): a 375 × 500 picture from x 262, bars left and right.
        {900, 500, {375, 500}, {262, 0}, true, {0, 0}},
        {900, 500, {375, 500}, {450, 250}, true, {188, 250}},
        {900, 500, {375, 500}, {637, 500}, true, {375, 500}},
        {900, 500, {375, 500}, {100, 250}, false, {0, 250}},
        {900, 500, {375, 500}, {899, 10}, false, {375, 10}},
        // Tall (600 × 1000): a 600 × 800 picture from y 100, bars above and below.
        {600, 1000, {600, 800}, {300, 100}, true, {300, 0}},
        {600, 1000, {600, 800}, {300, 50}, false, {300, 0}},
        {600, 1000, {600, 800}, {-20, 990}, false, {0, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) + " at " +
                     std::to_string(c.press.x) + "," + std::to_string(c.press.y));
        const WindowPicture picture(c.windowWidth, c.windowHeight, design);
        EXPECT_EQ(picture.frameSize(), c.frame);
        const std::optional<engine::Point> inside = picture.inside(c.press.x, c.press.y);
        EXPECT_EQ(inside.has_value(), c.onPicture);
        if (inside) {
            EXPECT_EQ(*inside, c.framePoint);
        }
        EXPECT_EQ(picture.clamped(c.press.x, c.press.y), c.framePoint);
        // On the view's frame the design is fitted by one scale both ways.
        EXPECT_NEAR(picture.frameSize().width / design.width, picture.frameSize().height / design.height, 0.002);
    }
    // A window too small for a picture still has a frame to map onto.
    EXPECT_EQ(WindowPicture(0, 0, design).frameSize(), engine::Size(1, 1));
}

TEST(WindowKeys, EscapeAndBackspaceGoBackAndCtrlQQuits) {
    struct Case {
        int sym;
        unsigned modifiers;
        WindowKey key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, WindowKey::Back},  {SDLK_BACKSPACE, KMOD_NONE, WindowKey::Back},
        {SDLK_ESCAPE, KMOD_LCTRL, WindowKey::Back}, {SDLK_q, KMOD_LCTRL, WindowKey::Quit},
        {SDLK_q, KMOD_RCTRL, WindowKey::Quit},      {SDLK_q, KMOD_LCTRL | KMOD_NUM, WindowKey::Quit},
        {SDLK_q, KMOD_NONE, WindowKey::None},       {SDLK_q, KMOD_LSHIFT, WindowKey::None},
        {SDLK_w, KMOD_LCTRL, WindowKey::None},      {SDLK_RETURN, KMOD_NONE, WindowKey::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + " mod " + std::to_string(c.modifiers));
        EXPECT_EQ(windowKey(c.sym, c.modifiers), c.key);
    }
}

struct HostRun {
    // Stays -1 unless a real exit status replaces it, and no test expects that value.
    int exitCode = -1;
    std::string err;
};

// The host with a display that nothing answers, so it stops before a window.
HostRun runWithoutAnswer(const std::string& args) {
    // The process id keeps test processes running side by side out of each other's folders. Runs
    // within one process share the name, which is why the folder is removed at the end of each.
    const fs::path dir = fs::path(::testing::TempDir()) / ("desktop-host-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Unsetting WAYLAND_DISPLAY alone is not enough, because a Wayland client then tries the
    // default socket in XDG_RUNTIME_DIR. Pointing that at the new folder leaves it no socket to
    // find, and the X display named here is the one that must fail.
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
    // Stricter than the searches above: one line without either prefix, from whatever source,
    // fails the test.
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

    // The data directory comes before the window, with the reason it can't be used.
    run = runWithoutAnswer("--quiet --data-dir /dev/null");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "grubblestomps: can't use data directory /dev/null: it is not a directory\n");

    run = runWithoutAnswer("--size 10x10");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.rfind("grubblestomps: --size needs WIDTHxHEIGHT", 0), 0u) << run.err;
}

} // namespace
