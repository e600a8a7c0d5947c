// A seeded tour of all 32 levels through the headless runner: from the
// splash over the title to the map of a saved game with every level open,
// then each level in turn found on the map (scrolled to), played by its
// game's player from the dump to the result pop-up, its stars and stored
// keys checked, and left by the pop-up's level button for the next.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <cstdio>
#include <cstdlib>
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
}

} // namespace
