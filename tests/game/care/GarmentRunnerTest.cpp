// Seeded rounds of the washing and the ironing game through the headless
// runner, driven through a pipe: the test reads each `dump` to find where
// the machine's parts, the garments and the drops are and plays as a quick
// child would, from the splash over the map to the result and the stored
// keys. A round left alone after Go runs out and earns nothing.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using runner::Dump;
using runner::DumpNode;
using runner::RunnerSession;

struct Game {
    const char* className;
    int levelInWorld1;
    int levelInWorld4;
    // The clock label's point in this game's display.
    double clockX, clockY;
};
const Game kWashing{"Washing_PlayArea", 3, 29, 140, 822.5};
const Game kIron{"Iron_PlayArea", 5, 27, 140, 822.5};

struct Round {
    const Game* game;
    int world;
    int seed;
    int level() const { return world == 1 ? game->levelInWorld1 : game->levelInWorld4; }
};

void PrintTo(const Round& round, std::ostream* out) {
    *out << round.game->className << " world " << round.world;
}

class GarmentRunnerFixture : public runner::TempDirTest {
protected:
    // From the splash to the level's scene, before Go.
    void openLevel(RunnerSession& runner, int level, const char* className) {
        ASSERT_TRUE(runner::startAtMap(runner, level - 1)) << runner.log;
        runner::openLevel(runner, level);
        ASSERT_NE(runner.log.find(std::string("] scene ") + className + "\n"), std::string::npos) << runner.log;
    }

    // The seconds on the round clock, as the dump shows them.
    static int clockSeconds(const Dump& nodes, const Game& game) {
        for (const DumpNode& n : nodes)
            if (n.type == "Label" && n.x == game.clockX && n.y == game.clockY) return std::stoi(n.content);
        return -1;
    }

    // The result: completion, the pop-up's score and the stored keys.
    struct Result {
        bool completed = false;
        int score = -1;
        int secondsLeft = -1;
        std::map<std::string, std::string> stored;
    };
    Result readResult(RunnerSession& r, const Game& game) {
        r.send("wait 3.5");
        Result result;
        result.secondsLeft = clockSeconds(r.dump(), game);
        const runner::RoundResult round = runner::readResult(r);
        result.completed = round.verdict == "Level Completed";
        result.score = round.score;
        result.stored = round.stored;
        return result;
    }
};

class GarmentRunnerTest : public GarmentRunnerFixture, public ::testing::WithParamInterface<Round> {};

TEST_P(GarmentRunnerTest, AQuickChildFinishesEarlyWithThreeStars) {
    const Round& round = GetParam();
    const Game& game = *round.game;
    RunnerSession runner(round.seed, m_dir / "data");
    ASSERT_TRUE(runner.ok());
    openLevel(runner, round.level(), game.className);
    if (&game == &kWashing)
        runner::playWashing(runner);
    else
        runner::playIron(runner);
    const Result result = readResult(runner, game);
    const std::string level = std::to_string(round.level());

    EXPECT_TRUE(result.completed) << runner.log.substr(runner.log.size() > 6000 ? runner.log.size() - 6000 : 0);
    // The round ended early: no time-up line, the clock stopped where it stood.
    EXPECT_EQ(runner.log.find("\"Lets_See_Who_Is_The_Best.m4a\""), std::string::npos);
    if (&game == &kWashing) {
        EXPECT_GE(result.secondsLeft, 80);
        EXPECT_EQ(result.score, 80 + result.secondsLeft) << "a point a second from 200";
    } else {
        EXPECT_GE(result.secondsLeft, 60);
        const int count = round.world == 1 ? 5 : 12;
        EXPECT_EQ(result.score, 50 * count) << "every garment with more than 60 s left";
    }
    EXPECT_EQ(result.stored.at("Game" + level + "_Star"), "3");
    EXPECT_EQ(result.stored.at("Game" + level + "_Score"), std::to_string(result.score));
    EXPECT_EQ(result.stored.at("Game_Level"), level);
    EXPECT_NE(runner.log.find("platform-log GarmentPile D Random Cloth Generate Complete"), std::string::npos);
}

TEST_F(GarmentRunnerFixture, ARoundLeftAloneRunsOutWithNoStar) {
    for (const Game* game : {&kWashing, &kIron}) {
        SCOPED_TRACE(game->className);
        RunnerSession runner(7, m_dir / game->className);
        ASSERT_TRUE(runner.ok());
        openLevel(runner, game->levelInWorld1, game->className);
        // Past time-up (121 s after Go), then the result 3 s later.
        runner.send("wait 127");
        const Result result = readResult(runner, *game);
        const std::string level = std::to_string(game->levelInWorld1);

        EXPECT_FALSE(result.completed);
        EXPECT_NE(runner.log.find("\"Lets_See_Who_Is_The_Best.m4a\""), std::string::npos);
        EXPECT_NE(runner.log.find("\"Level_Fail.m4a\""), std::string::npos);
        EXPECT_EQ(result.secondsLeft, 0);
        // Washing's score fell by one a second for 120 s; ironing earned nothing.
        EXPECT_EQ(result.score, game == &kWashing ? 80 : 0);
        EXPECT_EQ(result.stored.count("Game" + level + "_Star"), 0u);
        EXPECT_EQ(result.stored.at("Game_Level"), std::to_string(game->levelInWorld1 - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Garments, GarmentRunnerTest,
                         ::testing::Values(Round{&kWashing, 1, 3031}, Round{&kWashing, 4, 3034}, Round{&kIron, 1, 5051},
                                           Round{&kIron, 4, 5054}),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             std::string name = info.param.game->className;
                             return name.substr(0, name.find('_')) + "_World" + std::to_string(info.param.world);
                         });

} // namespace
