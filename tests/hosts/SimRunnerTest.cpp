// The headless runner as a program: scripts in, event log and exit status out.

#include "support/PngPixels.h"
#include "support/RunnerDump.h"
#include "support/RunnerSession.h"
#include "support/TempDirTest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    // Splits the standard output at newlines. A last line without a newline still counts, and
    // empty output gives an empty list.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
};

using runner::readAll;
using runner::shellQuoted;

// A dump line: indent of two spaces per depth, then
// TYPE tag=T pos=(X,Y) scale=S rot=R z=Z visible=B opacity=O ["CONTENT"] actions=N.
bool isNodeLine(const std::string& line) {
    // A line counts as a node when the shared dump parser accepts it, so the format is defined in
    // one place.
    return runner::parseDumpLine(line).has_value();
}

class SimRunnerTest : public runner::TempDirTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the data directory is derived from `m_dir`.
        TempDirTest::SetUp();
        m_dataDir = m_dir / "data";
    }

    // Runs the runner on `script` (through --script, or standard input) with
    // the test's data directory unless the arguments name one.
    RunResult run(const std::string& script, const std::string& extraArgs = "", bool fromStdin = false) {
        // The stream is a temporary that closes at the end of its statement, so the script is
        // fully on disk before the runner starts. Each call overwrites the script and both output
        // files; the returned result holds copies and stays valid.
        fs::path scriptFile = m_dir / "script.sim";
        std::ofstream(scriptFile) << script;
        std::string command = shellQuoted(GRUBBLESTOMPS_SIM_PROGRAM);
        // The search does not match --keep-data-dir, which has a single dash before "data", so
        // that option alone does not stop the test's directory from being passed.
        // `m_useTestDataDir` is there for that.
        if (m_useTestDataDir && extraArgs.find("--data-dir") == std::string::npos)
            command += " --data-dir " + shellQuoted(m_dataDir);
        // The extra arguments reach the shell unquoted, so one string can hold several options. A
        // caller that passes a path has to quote it.
        command += " " + extraArgs;
        command += fromStdin ? " < " + shellQuoted(scriptFile) : " --script " + shellQuoted(scriptFile);
        command += " > " + shellQuoted(m_dir / "out") + " 2> " + shellQuoted(m_dir / "err");
        int status = std::system(command.c_str());
        RunResult result;
        // std::system returns a wait status, not the exit code. A shell that did not end normally
        // gives -1, which matches none of the expected codes.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readAll(m_dir / "out");
        result.err = readAll(m_dir / "err");
        return result;
    }

    // Lies inside the test's folder and stays the same between calls of `run`, so a later run in
    // the same test sees what an earlier one stored.
    fs::path m_dataDir;
    // Off: the runner makes its own temporary data directory.
    bool m_useTestDataDir = true;
};

TEST_F(SimRunnerTest, AScriptErrorNamesItsLineAndExitsTwo) {
    struct Case {
        std::string badLine;
        std::string reason;
    };
    const Case cases[] = {
        {"frobnicate 1", "unknown command \"frobnicate\""},
        {"tap 10 ten", "bad number \"ten\""},
        {"tap 10", "tap takes X Y"},
        // Coordinates must be finite as the float a touch carries.
        {"tap 1e39 512", "bad number \"1e39\""},
        {"move 10 -inf", "bad number \"-inf\""},
        {"drag 0 0 nan 10 1", "bad number \"nan\""},
        {"wait -1", "bad duration"},
        {"wait soon", "bad number \"soon\""},
        {"frames 1.5", "bad frame count"},
        {"drag 0 0 10 10", "drag takes X1 Y1 X2 Y2 SECONDS"},
        {"down 10 10 10", "bad finger \"10\""},
        {"up 10 10 0 1", "up takes X Y [FINGER]"},
        {"cancel 10", "cancel takes X Y [FINGER]"},
        {"cancel 10 10 12", "bad finger \"12\""},
        {"store-set Game_Level int three", "bad int \"three\""},
        {"store-set Game_Level int 99999999999", "bad int"},
        {"store-set Flag bool maybe", "bad bool \"maybe\""},
        {"store-set Key long 3", "unknown type \"long\""},
        {"store-set Name string \"open", "bad quoted text"},
        {"java NoSuchNative 90", "unknown java native \"NoSuchNative\""},
        {"shot " + (m_dir / "no-such-dir" / "shot.png").string(), "can't write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badLine);
        RunResult result = run("# comment on line 1\necho before\n\n" + c.badLine + "\necho after\n");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("line 4: " + c.reason), std::string::npos) << result.err;
        // Everything before the bad line ran and was printed; nothing after it.
        EXPECT_NE(result.out.find("] echo before\n"), std::string::npos);
        EXPECT_EQ(result.out.find("echo after"), std::string::npos);
    }
}

TEST_F(SimRunnerTest, AnUnreadableScriptOrBadOptionExitsTwo) {
    // The command is built by hand because `run` writes its script file first and so cannot name
    // one that is missing.
    std::string command = shellQuoted(GRUBBLESTOMPS_SIM_PROGRAM) + " --script " + shellQuoted(m_dir / "missing.sim") +
                          " > " + shellQuoted(m_dir / "out") + " 2> " + shellQuoted(m_dir / "err");
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(readAll(m_dir / "err").find("missing.sim"), std::string::npos);

    EXPECT_EQ(run("", "--seed -3").exitCode, 2);
    EXPECT_EQ(run("", "--frobnicate").exitCode, 2);
}

TEST_F(SimRunnerTest, ADataDirThatCantBeUsedIsRefusedWithTheReason) {
    const fs::path file = m_dir / "a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        fs::path dir;
        std::string reason;
    };
    const Case cases[] = {
        {file, "it is not a directory"},
        {file / "below", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        RunResult result = run("", "--data-dir " + shellQuoted(c.dir));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "grubblestomps-sim: can't use data directory " + c.dir.string() + ": " + c.reason + "\n");
    }
}

TEST_F(SimRunnerTest, EchoCarriesTheSimulatedTime) {
    // Sixty frames make one simulated second, and the wait adds 3.25 to reach 4.250. The expected
    // times are exact because they count simulated frames and not the time the run really takes.
    RunResult result = run("echo start here\nframes 60\necho one second\nwait 3.25\necho later\n", "", true);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_NE(out.find("[   0.000] echo start here\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[   1.000] echo one second\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[   4.250] echo later\n"), std::string::npos) << out;
}

TEST_F(SimRunnerTest, StoreSetIsListedByStoreAndKeptForTheNextRun) {
    // The keys are set out of alphabetical order, so the listing has to sort them. One string is
    // quoted with escaped quotes inside, the other is bare text with a space; both are listed in
    // quotes.
    const std::string script = "store-set Game_Level int 3\n"
                               "store-set Volume float 0.5\n"
                               "store-set Ratio double -2.25\n"
                               "store-set Sound_Check bool true\n"
                               "store-set Player string \"Bo \\\"B\\\"\"\n"
                               "store-set Greeting string hello there\n"
                               "store\n"
                               "echo listed\n";
    RunResult first = run(script);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("] store set Game_Level int 3\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("] store flush\n"), std::string::npos);
    // Listed before the game starts, so exactly what the script wrote, by key.
    const std::string listing = "Game_Level int 3\n"
                                "Greeting string \"hello there\"\n"
                                "Player string \"Bo \\\"B\\\"\"\n"
                                "Ratio double -2.25\n"
                                "Sound_Check bool true\n"
                                "Volume float 0.5\n";
    // Searched as one block, so a foreign key between the entries or a different order fails.
    std::size_t at = first.out.find(listing);
    ASSERT_NE(at, std::string::npos) << first.out;
    // The ten characters are the time stamp "[   0.000]" of the echo. Finding it right behind the
    // block shows that no further key follows.
    EXPECT_EQ(first.out.compare(at + listing.size(), 10, "[   0.000]"), 0) << "the listing ends before the echo";

    RunResult second = run("store\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The game's launch at the end of the first run may have stored keys of its own.
    std::istringstream expected(listing);
    // Looks for each entry on its own, since other keys may stand between them now. The newlines
    // on both sides make it a match of the whole line.
    for (std::string entry; std::getline(expected, entry);)
        EXPECT_NE(second.out.find("\n" + entry + "\n"), std::string::npos) << entry << "\n" << second.out;
}

TEST_F(SimRunnerTest, DumpPrintsTheRunningSceneOneNodeALine) {
    RunResult result = run("frames 2\ndump\necho done\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines = result.lines();
    // Skips the event lines before the dump. Its root is the line that begins with "Scene ".
    auto first =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Scene ", 0) == 0; });
    ASSERT_NE(first, lines.end()) << result.out;
    int nodes = 0;
    // The dump has no end mark of its own, so it runs until the next event line, which starts with
    // "[". The echo after the dump supplies that line, and with it a line behind the root for the
    // indent check below.
    for (auto line = first; line != lines.end() && line->rfind("[", 0) != 0; ++line, ++nodes)
        EXPECT_TRUE(isNodeLine(*line)) << *line;
    EXPECT_GE(nodes, 2) << "the scene and its game layer";
    EXPECT_EQ(first[1].rfind("  ", 0), 0u) << "children are indented two spaces";
}

// The lines between "echo FROM" and "echo TO" that contain `text`.
int countBetween(const std::string& out, const std::string& from, const std::string& to, const std::string& text) {
    // The newline is part of the marker, so "backs" does not match the line "echo backs done".
    std::size_t begin = out.find("] echo " + from + "\n");
    std::size_t end = out.find("] echo " + to + "\n");
    // A missing or misplaced marker gives -1 and not 0, so a script that never got that far cannot
    // pass for one where nothing happened.
    if (begin == std::string::npos || end == std::string::npos || end < begin) return -1;
    int count = 0;
    // Counts occurrences of the text, so two on one line would count twice.
    for (std::size_t at = out.find(text, begin); at != std::string::npos && at < end; at = out.find(text, at + 1))
        ++count;
    return count;
}

// Input queued behind a slow frame: a second back key, or a second tap on a
// button that leaves the scene, arrives while the replacement is pending and
// must not build the next scene again.
TEST_F(SimRunnerTest, ASecondBackOrTapBeforeTheNextFrameBuildsNoSecondScene) {
    // No frame runs between the two backs or between the two taps, so both inputs of a pair arrive
    // before the scene can change. The two frames after each pair leave time for a wrongly built
    // second scene to show in the log before the closing echo.
    const std::string script = "store-set Game_Level int 1\n"
                               "wait 0.5\ntap 398 177\nwait 5\ntap 434 300\n" // splash, title
                               "wait 2.1\ntap 414 146\nwait 3.4\n"            // level 2 from the map
                               "echo backs\nback\nback\nframes 2\necho backs done\n"
                               "wait 2.1\ntap 414 146\nwait 77\n" // level 2 again, to its result
                               "echo replay\ndown 384 290\nup 384 290\ndown 384 290\nup 384 290\nframes 2\n"
                               "echo replay done\n";
    RunResult result = run(script, "--seed 1");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& out = result.out;
    // The count must be exactly 1: 0 would mean that the first key did nothing, and 2 that the
    // second one acted as well. The screen report and the scene line are counted separately, so a
    // repeat of either is noticed.
    EXPECT_EQ(countBetween(out, "backs", "backs done", "sendScreen (Ljava/lang/String;)V \"Grubblestomps_GP_Map\""), 1)
        << out;
    EXPECT_EQ(countBetween(out, "backs", "backs done", "] scene GP_Map"), 1);
    EXPECT_EQ(
        countBetween(out, "replay", "replay done", "sendScreen (Ljava/lang/String;)V \"Grubblestomps_Germs_PlayArea\""),
        1)
        << out;
    // One button sound for two taps: the second tap has to be ignored by the button itself, not
    // merely kept from changing the scene.
    EXPECT_EQ(countBetween(out, "replay", "replay done", "\"BtnpressSound.m4a\""), 1);
    EXPECT_EQ(countBetween(out, "replay", "replay done", "] scene Germs_PlayArea"), 1);
}

// Two fingers on two buttons that lead to other scenes, lifted in the same
// frame: the first lifted wins, and the other builds no scene nobody sees
// (no screen view, no voice, no music).
TEST_F(SimRunnerTest, TwoButtonsLiftedInOneFrameOpenOnlyTheFirstOnesScene) {
    const std::string script = "store-set Game_Level int 1\n"
                               "wait 0.5\ntap 398 177\nwait 5\ntap 434 300\n" // splash, title
                               "wait 2.1\ntap 414 146\nwait 3.4\n"            // level 2 from the map
                               "echo level and next\n"
                               "down 120 850 0\ndown 120 750 1\nup 120 850 0\nup 120 750 1\nframes 2\n"
                               "echo level and next done\n"
                               "wait 2.1\ntap 414 146\nwait 77\n" // level 2 again, to its result
                               "echo replay and level\n"
                               "down 384 290 0\ndown 234 300 1\nup 384 290 0\nup 234 300 1\nframes 2\n"
                               "echo replay and level done\n";
    RunResult result = run(script, "--seed 1");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& out = result.out;
    // The in-play level button first: the map, and not the next game.
    EXPECT_EQ(countBetween(out, "level and next", "level and next done", "sendScreen (Ljava/lang/String;)V"), 1) << out;
    EXPECT_EQ(countBetween(out, "level and next", "level and next done", "\"Grubblestomps_GP_Map\""), 1);
    EXPECT_EQ(countBetween(out, "level and next", "level and next done", "] scene GP_Map"), 1);
    EXPECT_EQ(countBetween(out, "level and next", "level and next done", "] scene "), 1);
    // The pop-up's replay first: the round again, and not the map.
    EXPECT_EQ(countBetween(out, "replay and level", "replay and level done", "sendScreen (Ljava/lang/String;)V"), 1)
        << out;
    EXPECT_EQ(countBetween(out, "replay and level", "replay and level done", "\"Grubblestomps_Germs_PlayArea\""), 1);
    EXPECT_EQ(countBetween(out, "replay and level", "replay and level done", "] scene Germs_PlayArea"), 1);
    EXPECT_EQ(countBetween(out, "replay and level", "replay and level done", "] scene "), 1);
    EXPECT_EQ(countBetween(out, "replay and level", "replay and level done", "audio music play"), 0);
}

// A finger that the device reports far off the screen (3e38 is a finite
// float): the dress strip stays a row of numbers, and the next touch end
// brings it back within reach.
TEST_F(SimRunnerTest, ADragThroughAFarOffPointLeavesTheStripWhereAFingerCanReachIt) {
    const std::string script = "store-set Game_Level int 7\n"
                               "wait 0.5\ntap 398 177\nwait 5\ntap 434 300\nwait 3\n" // splash, title, map
                               "tap 165 265\nwait 5\n"                                // level 8: dress-up
                               "down 400 60\nmove 3e38 60\nmove 300 60\nup 300 60\nframes 60\necho dragged\ndump\n"
                               "tap 500 500\nframes 30\necho tapped\ndump\n";
    RunResult result = run(script, "--seed 1");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* after : {"dragged", "tapped"}) {
        SCOPED_TRACE(after);
        const std::size_t at = result.out.find(std::string("] echo ") + after + "\n");
        ASSERT_NE(at, std::string::npos) << result.out;
        const runner::Dump dump = runner::parseDump(std::string_view(result.out).substr(at));
        const runner::DumpNode* strip = runner::findNode(
            dump, [](const runner::DumpNode& node) { return node.type == "YulScrollingMenu" && node.shown; });
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(std::isfinite(strip->x) && std::isfinite(strip->y)) << strip->x << ", " << strip->y;
        if (std::string(after) == "tapped") {
            // Back at its far end: its last thumbs on the screen.
            EXPECT_GE(strip->x, 768 - 950);
            EXPECT_LE(strip->x, 950);
        }
    }
}

TEST_F(SimRunnerTest, WithoutADataDirTheFirstLineNamesANewTemporaryOne) {
    // The argument names --data-dir itself, so `run` does not add the test's directory.
    RunResult result = run("quit\necho never\n", "--data-dir ''");
    // An empty --data-dir is refused; the default makes one.
    EXPECT_EQ(result.exitCode, 2);

    // With an empty script on standard input and no options at all, reaching the end of the input
    // has to count as a normal exit with status 0.
    std::ofstream(m_dir / "empty.sim").close();
    std::string command = shellQuoted(GRUBBLESTOMPS_SIM_PROGRAM) + " < " + shellQuoted(m_dir / "empty.sim") + " > " +
                          shellQuoted(m_dir / "out");
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
    std::string out = readAll(m_dir / "out");
    const std::string firstLine = "[   0.000] log data dir ";
    ASSERT_EQ(out.rfind(firstLine, 0), 0u) << out;
    // The prefix starts at position 0, so the first newline ends the first line, and its position
    // less the prefix length is the length of the path.
    fs::path dataDir = out.substr(firstLine.size(), out.find('\n') - firstLine.size());
    EXPECT_EQ(dataDir.string().back(), '/');
    EXPECT_FALSE(fs::exists(dataDir)) << "removed at exit";
}

TEST_F(SimRunnerTest, TheDataDirIsTheFirstLineEvenWhenTheSettingsFileIsCorrupt) {
    fs::create_directories(m_dataDir);
    // The JSON breaks off after a key, so it cannot be parsed. The run must still end with status
    // 0, which makes a damaged file something to report and not a reason to stop.
    std::ofstream(m_dataDir / "settings.json") << "{\"Game_Level\": ";
    RunResult result = run("quit\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("[   0.000] log data dir " + m_dataDir.string() + "/\n", 0), 0u) << result.out;
    EXPECT_NE(result.out.find("corrupt"), std::string::npos) << "the store still says so, after it";
}

TEST_F(SimRunnerTest, ScriptDashReadsStandardInput) {
    // Here `run` redirects its script file to standard input and adds no --script of its own, so
    // the dash is the only script argument.
    RunResult result = run("echo from stdin\n", "--script -", true);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("] echo from stdin\n"), std::string::npos) << result.out;
}

// The runner's own temporary data directory goes at exit, whatever ends the
// run, unless it is to be kept; a bad command line makes none.
TEST_F(SimRunnerTest, TheTemporaryDataDirIsRemovedAtExitUnlessKept) {
    struct Case {
        std::string script;
        std::string args;
        int exitCode;
        bool kept;
    };
    // The exit status and the keeping of the folder vary independently: a failed script still
    // keeps its folder when asked to. The rows with a bad option or resource folder must leave
    // nothing behind, and a value after --keep-data-dir is an error, not a request to keep.
    const Case cases[] = {
        {"store-set Game_Level int 1\nquit\n", "", 0, false},
        {"store-set Game_Level int 1\nframes 2\n", "--keep-data-dir", 0, true},
        {"frames 2\nfrobnicate\n", "", 2, false},
        {"frames 2\nfrobnicate\n", "--keep-data-dir", 2, true},
        {"quit\n", "--resources " + shellQuoted(m_dir / "no-such-folder"), 2, false},
        {"quit\n", "--seed -1", 2, false},
        {"quit\n", "--keep-data-dir=yes", 2, false},
        {"quit\n", "--frobnicate", 2, false},
    };
    const fs::path tmp = m_dir / "tmp";
    m_useTestDataDir = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " / " + c.script);
        // Emptied before each case, because a folder kept by one case would otherwise be counted
        // against the next.
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        // The runner started through the shell inherits this variable, which sends its temporary
        // folder to a place that holds nothing else. It is set just for the duration of the run.
        setenv("TMPDIR", tmp.c_str(), 1);
        RunResult result = run(c.script, c.args);
        unsetenv("TMPDIR");
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        std::vector<fs::path> left(fs::directory_iterator(tmp), fs::directory_iterator{});
        if (!c.kept) {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(left.empty()) << left.front();
            continue;
        }
        // Has to stop the test on failure, since the checks below read the first entry.
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(result.out.rfind("[   0.000] log data dir " + left.front().string() + "/\n", 0), 0u) << result.out;
        // The second kept case stores nothing from its script and ends in an error, yet the
        // settings file has to be there too.
        EXPECT_TRUE(fs::is_regular_file(left.front() / "settings.json"));
    }
}

// The whole number that follows `prefix` at the start of a line of `text`; -1
// when there is none.
long numberAfter(const std::string& text, const std::string& prefix) {
    // The newline ties the prefix to the start of a line, so a match on the very first line of the
    // text is not found. The first match wins: "Game1_Star int 3" on a later line gives 3 for the
    // prefix "Game1_Star int ".
    const std::size_t at = text.find("\n" + prefix);
    if (at == std::string::npos) return -1;
    return std::strtol(text.c_str() + at + 1 + prefix.size(), nullptr, 10);
}

// The demo, run with the seed it names, wins its round: stars stored, the
// next level open, and the map showing the stars.
TEST_F(SimRunnerTest, TheDemoWinsItsRound) {
    const fs::path demo = fs::path(GRUBBLESTOMPS_TEST_RESOURCES) / ".." / "scripts" / "demo.sim";
    const std::string text = readAll(demo);
    const long seed = numberAfter(text, "# seed ");
    // Without a seed line the value is -1, which the runner refuses, so the test stops here with a
    // clearer message.
    ASSERT_GE(seed, 0) << "the demo names its seed";
    RunResult result = run(text, "--seed " + std::to_string(seed));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_NE(out.find("] echo demo done\n"), std::string::npos);

    // A key that was never stored reads as -1 and fails the check for at least one star.
    const long stars = numberAfter(out, "Game1_Star int ");
    EXPECT_GE(stars, 1) << out.substr(out.size() / 2);
    EXPECT_GE(numberAfter(out, "Game1_Score int "), 60);
    // The stored value counts completed levels, so 1 after the first win means that level 2 is
    // open.
    EXPECT_EQ(numberAfter(out, "Game_Level int "), 1);

    // The last scene is the map again; level 1's star sprite (the first) shows the count.
    const std::size_t map = out.rfind("] scene GP_Map\n");
    ASSERT_NE(map, std::string::npos);
    const std::size_t star = out.find("\"Star_", map);
    ASSERT_NE(star, std::string::npos);
    // Steps back from the match to the newline before it, to cut out the whole dump line. If there
    // were no newline, npos + 1 wraps to 0, the start of the text.
    const std::size_t lineStart = out.rfind('\n', star) + 1;
    const std::string line = out.substr(lineStart, out.find('\n', star) - lineStart);
    // A sprite with the right picture could still be hidden, so the visible flag is checked on the
    // same line.
    EXPECT_NE(line.find(" visible=true "), std::string::npos) << line;
    EXPECT_NE(line.find("\"Star_" + std::to_string(stars) + ".png\""), std::string::npos) << line;
}

// With --summary the demo's output tells what was played and won, in a few
// lines, with no event, dump or store line among them.
TEST_F(SimRunnerTest, TheDemoSummaryTellsWhatWasPlayedAndWon) {
    const fs::path demo = fs::path(GRUBBLESTOMPS_TEST_RESOURCES) / ".." / "scripts" / "demo.sim";
    const std::string text = readAll(demo);
    RunResult result = run(text, "--summary --seed " + std::to_string(numberAfter(text, "# seed ")));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = result.lines();
    EXPECT_LE(lines.size(), 12u) << result.out;
    const char* const told[] = {
        "the splash screen (SplashActivity)",
        "the title screen (HelloWorld)",
        "the level map (GP_Map)",
        "Rugby_PlayArea, the game of level 1",
        "level 1 (Rugby_PlayArea): ",
        "level 2 (Germs_PlayArea) is open now",
        "art isn't shipped: ",
        "progress: Game_Level 1, so levels 1 to 2 are open; best stars: level 1 has ",
    };
    std::size_t next = 0;
    for (const char* line : told) {
        SCOPED_TRACE(line);
        auto found = std::find_if(lines.begin() + static_cast<long>(next), lines.end(),
                                  [&](const std::string& l) { return l.find(line) != std::string::npos; });
        ASSERT_NE(found, lines.end()) << result.out;
        next = static_cast<std::size_t>(found - lines.begin()) + 1;
    }
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("[", 0), 0u) << line;
        EXPECT_FALSE(isNodeLine(line)) << line;
        EXPECT_EQ(line.find("Game1_Star int"), std::string::npos) << line;
    }
}

// A file-size limit smaller than the settings file: the launch's first flush
// fails and says why, and the game plays on.
TEST_F(SimRunnerTest, AFileSizeLimitFailsTheFlushInsteadOfEndingTheGame) {
    const fs::path script = m_dir / "script.sim";
    std::ofstream(script) << "wait 1\necho played on\n";
    const fs::path out = m_dir / "out";
    const int status = runner::runWithNoFileRoom(shellQuoted(GRUBBLESTOMPS_SIM_PROGRAM) + " --data-dir " +
                                                     shellQuoted(m_dataDir) + " --script " + shellQuoted(script),
                                                 out);
    const std::string text = readAll(out);
    EXPECT_EQ(status, 0) << text;
    const std::size_t failed = text.find("] store flush failed ");
    ASSERT_NE(failed, std::string::npos) << text;
    EXPECT_NE(text.find("File too large", failed), std::string::npos) << text;
    EXPECT_NE(text.find("echo played on"), std::string::npos) << text;
}

// The title's share with a link or a FIFO planted at the picture's name: the
// picture replaces it, opaque, and nothing is written through it.
TEST_F(SimRunnerTest, TheSharePictureReplacesWhatWasPlantedAtItsName) {
    const std::string share = "wait 0.5\ntap 398 177\nwait 5\n"                // splash, title
                              "tap 70 940\nwait 1.2\ntap 292 940\nframes 2\n"; // gear, then share
    const fs::path outside = m_dir / "outside.txt";
    const fs::path picture = m_dataDir / "Image_Save.png";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to a file outside the data directory");
        fs::remove_all(m_dataDir);
        fs::create_directories(m_dataDir);
        std::ofstream(outside) << "keep me";
        if (fifo)
            ASSERT_EQ(::mkfifo(picture.c_str(), 0600), 0);
        else
            fs::create_symlink(outside, picture);
        // Held open for reading, so a write into the FIFO would not wait: it
        // would only show up as bytes in the pipe.
        const int reader = fifo ? ::open(picture.c_str(), O_RDONLY | O_NONBLOCK) : -1;

        RunResult result = run(share, "--seed 1");

        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("] log Image Captured Successfully"), std::string::npos) << result.out;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(picture)));
        EXPECT_EQ(runner::seeThroughPixels(picture), 0);
        EXPECT_EQ(readAll(outside), "keep me");
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the FIFO";
            ::close(reader);
        }
    }
}

TEST_F(SimRunnerTest, ShotsAreOpaque) {
    const fs::path picture = m_dir / "shot.png";
    RunResult result = run("wait 1\nshot " + picture.string() + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 768);
    EXPECT_EQ(loaded->h, 1024);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(runner::seeThroughPixels(picture), 0);
}

} // namespace

TEST_F(SimRunnerTest, ASecondRunnerOnTheSameDataDirKeepsItsChangesInMemoryOnly) {
    // The first runner stays up, reading its commands from a pipe, until it quits.
    runner::RunnerSession first(m_dataDir);
    // The flush line shows that the first runner has written its value and holds the store before
    // the second one starts.
    const std::string firstOut = first.run("store-set Game_Level int 5\n");
    ASSERT_NE(firstOut.find("] store flush\n"), std::string::npos) << firstOut;

    // Losing the store is not fatal: the second run works on and exits with 0, and its flush is
    // logged as failed.
    RunResult second = run("store-set Game_Level int 9\nstore\n");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    const std::string settings = (m_dataDir / "settings.json").string();
    EXPECT_EQ(second.out.rfind("[   0.000] log data dir ", 0), 0u) << "still the first line";
    EXPECT_NE(second.out.find("] log store: progress in " + settings +
                              " is in use by another running instance of the game; this one keeps its changes in "
                              "memory only\n"),
              std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("] store flush failed progress in " + settings +
                              " is in use by another running instance; changes are kept in memory only\n"),
              std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("\nGame_Level int 9\n"), std::string::npos) << "kept in memory";

    // The first runner has to be gone before the third starts, or the third would find the
    // directory in use as well.
    EXPECT_EQ(first.quit(), 0);
    // Reads what is really on disk: the 5 of the first runner, not the 9 that the second held in
    // memory.
    RunResult third = run("store\n");
    EXPECT_NE(third.out.find("\nGame_Level int 5\n"), std::string::npos) << third.out;
    EXPECT_EQ(third.out.find("in use by another"), std::string::npos) << third.out;
}

// The splash is on screen from the first frame; a script that opens with a
// tap on its play picture still reaches it.
TEST_F(SimRunnerTest, ATouchBeforeTheFirstFrameReachesTheFirstScene) {
    // No wait or frame stands before the tap, so it is sent at time 0; the half second after it
    // gives the scene time to appear in the log.
    RunResult result = run("tap 398 177\nwait 0.5\n", "", true);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("scene HelloWorld"), std::string::npos) << result.out;
}
