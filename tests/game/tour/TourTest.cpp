// A seeded tour of all 32 levels through the headless runner: from the
// splash over the title to the map of a saved game with every level open,
// then each level in turn found on the map (scrolled to), played by its
// game's player from the dump to the result pop-up, its stars and stored
// keys checked, and left by the pop-up's level button for the next.
//
// The whole event log of the tour is kept in tour-seed-3232.log beside this
// file, its data folder written as DATA: any change to what the game does,
// shows, sounds or stores shows up as a difference from it. When the game
// changes on purpose, write the file anew from the build tree with
//   GRUBBLESTOMPS_WRITE_TOUR_LOG=1 build/tests/game/tour/tour_tests

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace runner;

constexpr int kSeed = 3232;
constexpr int kLevels = 32;
// "Game_Level" of the saved game: 31 completed, so all 32 are open.
constexpr int kEveryLevelOpen = kLevels - 1;
// The longest round (washing, 120 s) with its countdown and the pop-up's 3 s.
constexpr double kLongestRoundSeconds = 135;

// The simulated time of the last event line, in seconds.
double simulatedSeconds(const RunnerSession& session) {
    const std::size_t at = session.log.rfind("\n[");
    return at == std::string::npos ? 0 : std::strtod(session.log.c_str() + at + 2, nullptr);
}

// The star sprite on a level's point of the map.
const DumpNode* mapStar(const Dump& map, int level) {
    const DumpNode* item = withTag(map, "MenuItemImage", 1000 + level);
    if (!item) return nullptr;
    const int index = static_cast<int>(item - map.data());
    return findNode(map, [&](const DumpNode& n) { return n.parent == index && n.content.rfind("Star_", 0) == 0; });
}

// The log with every spelling of the data folder written as "DATA".
std::string withDataDirNamed(std::string log, const std::string& dataDir) {
    for (std::size_t at = log.find(dataDir); at != std::string::npos; at = log.find(dataDir, at + 4))
        log.replace(at, dataDir.size(), "DATA");
    return log;
}

// The first line where two logs part, with its number, for the failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::size_t start = 0;
    for (int line = 1;; ++line) {
        const std::size_t expectedEnd = expected.find('\n', start);
        const std::size_t actualEnd = actual.find('\n', start);
        const std::string a =
            expected.substr(start, expectedEnd == std::string::npos ? expectedEnd : expectedEnd - start);
        const std::string b = actual.substr(start, actualEnd == std::string::npos ? actualEnd : actualEnd - start);
        if (a != b || expectedEnd != actualEnd)
            return "line " + std::to_string(line) + ":\n  kept: " + a + "\n  now:  " + b;
        if (expectedEnd == std::string::npos) return "none";
        start = expectedEnd + 1;
    }
}

class TourTest : public TempDirTest {};

TEST_F(TourTest, EveryLevelFromTheMapIsPlayedToItsResultWithAStar) {
    RunnerSession session(kSeed, m_dir / "data");
    ASSERT_TRUE(startAtMap(session, kEveryLevelOpen)) << session.log;
    std::cout << "tour with seed " << kSeed << "\n";
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const double start = simulatedSeconds(session);
        const std::string game = openLevel(session, level);
        const Player play = playerFor(game);
        ASSERT_NE(play, nullptr) << "level " << level << " opened \"" << game << "\"\n"
                                 << session.log.substr(session.log.size() > 3000 ? session.log.size() - 3000 : 0);
        play(session);
        RoundResult result = awaitResult(session, kLongestRoundSeconds);
        const std::string n = std::to_string(level);

        EXPECT_EQ(result.verdict, "Level Completed");
        EXPECT_GE(result.stars, 1);
        EXPECT_EQ(result.stored["Game" + n + "_Star"], std::to_string(result.stars));
        EXPECT_EQ(result.stored["Game" + n + "_Score"], std::to_string(result.score));
        // Only the last level is played at the frontier of the saved game.
        EXPECT_EQ(result.stored["Game_Level"], std::to_string(level == kLevels ? kLevels : kEveryLevelOpen));
        std::cout << "level " << level << " " << game << ": " << result.stars << " stars, score " << result.score
                  << " (" << simulatedSeconds(session) - start << " s)\n";

        ASSERT_TRUE(backToMap(session)) << "no way back to the map from level " << level;
        const Dump map = session.dump();
        const DumpNode* star = mapStar(map, level);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->content, "Star_" + std::to_string(result.stars) + ".png");
    }
    EXPECT_EQ(session.quit(), 0);
    std::cout << "tour: " << simulatedSeconds(session) << " s simulated\n";

    const std::string log = withDataDirNamed(session.log, (m_dir / "data").string());
    const fs::path kept = GRUBBLESTOMPS_TOUR_LOG;
    if (const char* write = std::getenv("GRUBBLESTOMPS_WRITE_TOUR_LOG"); write && std::string(write) == "1") {
        std::ofstream(kept, std::ios::binary) << log;
        std::cout << "tour: log written to " << kept.string() << "\n";
        return;
    }
    const std::string expected = readAll(kept);
    ASSERT_FALSE(expected.empty()) << "no kept log at " << kept;
    EXPECT_TRUE(log == expected) << "the tour's event log differs from " << kept.string() << " at "
                                 << firstDifference(expected, log);
}

} // namespace
