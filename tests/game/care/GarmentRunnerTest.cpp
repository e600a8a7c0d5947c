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

    // The game's world-1 level, half a second after Go.
    void openAtGo(RunnerSession& runner, const Game& game) {
        ASSERT_TRUE(runner.ok());
        openLevel(runner, game.levelInWorld1, game.className);
        ASSERT_TRUE(runner::waitForGo(runner));
        runner.send("wait 0.5");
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

// --- Where the game points ------------------------------------------------------------

// The layer's garments in play (tags 1001 to 4003, not scaled to nothing).
std::vector<const DumpNode*> garmentsInPlay(const Dump& nodes) {
    std::vector<const DumpNode*> out;
    for (const DumpNode& n : nodes)
        if (n.depth == 2 && n.tag > 1000 && n.tag < 5000 && n.scaleX != 0) out.push_back(&n);
    return out;
}

struct FirstDoorTap {
    const char* what;
    float x, y;
};

void PrintTo(const FirstDoorTap& tap, std::ostream* out) {
    *out << tap.what;
}

class WashingHandTest : public GarmentRunnerFixture, public ::testing::WithParamInterface<FirstDoorTap> {};

// A child who copies the hand: the shut door opens where the hand points at Go
// and at its middle; each garment let go where the drag demo's hand ends goes
// into the drum; the open door shuts where the hand wiggles once all are in;
// the detergent pours where the hand wiggles beside it.
TEST_P(WashingHandTest, TheMachineAnswersWhereTheHandPoints) {
    RunnerSession runner(3031, m_dir / "data");
    ASSERT_NO_FATAL_FAILURE(openAtGo(runner, kWashing));
    Dump g = runner.dumpAfter({"tap " + runner::point(GetParam().x, GetParam().y), "frames 1"});
    EXPECT_NE(runner::withImage(g, "Washing_Door_Opan.png"), nullptr) << "the door stays shut";
    // Opened through its box's own point otherwise, so the steps after are still checked.
    if (!runner::withImage(g, "Washing_Door_Opan.png")) g = runner.dumpAfter({"tap 505 345", "frames 1"});

    const DumpNode* basket = runner::withImage(g, "Washing_Basket_Up.png");
    ASSERT_NE(basket, nullptr);
    const std::size_t inPlay = garmentsInPlay(g).size();
    ASSERT_GT(inPlay, 0u);
    for (std::size_t i = 0; i < inPlay; ++i)
        runner.send({"drag " + runner::point(basket->x, basket->y) + " 384 465 0.25", "frames 20"});
    g = runner.dump();
    std::size_t inDrum = 0;
    for (const DumpNode* garment : garmentsInPlay(g))
        inDrum += garment->z == 16;
    EXPECT_EQ(inDrum, inPlay) << "garments let go where the hand ends slid back";
    // The rest onto the drum's own point otherwise, so the door is checked too.
    for (std::size_t i = inDrum; i < inPlay; ++i)
        runner.send({"drag " + runner::point(basket->x, basket->y) + " 405 342 0.25", "frames 20"});

    g = runner.dumpAfter({"tap 400 335", "frames 1"});
    EXPECT_NE(runner::withImage(g, "Washing_Door_Close.png"), nullptr) << "the open door stays open";

    const DumpNode* drawer = runner::withImage(g, "Washing_Box_Close.png");
    ASSERT_NE(drawer, nullptr);
    runner.send({runner::tapAt(*drawer), "frames 1"});
    const std::size_t beforePour = runner.log.size();
    runner.send(std::vector<std::string>{"tap 570 860", "frames 1"});
    EXPECT_NE(runner.log.find("\"Powder_Pouring.m4a\"", beforePour), std::string::npos) << "no detergent poured";
    EXPECT_EQ(runner.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Washing, WashingHandTest,
                         ::testing::Values(FirstDoorTap{"TheHandAtGo", 584, 350},
                                           FirstDoorTap{"TheDoorsMiddle", 384, 375}),
                         [](const ::testing::TestParamInfo<FirstDoorTap>& info) { return info.param.what; });

// With a sprayed garment on the board, the iron is taken at the right end of
// its picture, and the level button beside it is not touched.
TEST_F(GarmentRunnerFixture, TheIronIsTakenAtTheRightEndOfItsPicture) {
    RunnerSession runner(5051, m_dir / "data");
    ASSERT_NO_FATAL_FAILURE(openAtGo(runner, kIron));
    const Dump g = runner.dump();
    const DumpNode* pile = runner::withImage(g, "Iron_Basket.png");
    const DumpNode* spray = runner::withImage(g, "Iron_Spray_Move.png");
    const DumpNode* iron = runner::withImage(g, "Iron.png");
    ASSERT_TRUE(pile && spray && iron);
    runner.send({"drag " + runner::point(pile->x, pile->y) + " 425 465 0.3", "frames 20"});
    runner::sprayTheGarment(runner, spray->x, spray->y);

    const float x = iron->box.maxX - 3, y = iron->box.centerY();
    const std::size_t before = runner.log.size();
    runner.send({"down " + runner::point(x, y), "frames 1", "move " + runner::point(x - 60, y - 60), "frames 1"});
    EXPECT_NE(runner.log.find("\"Iron.m4a\" loop=1", before), std::string::npos) << "the iron was not taken";
    EXPECT_EQ(runner.log.find("] scene ", before), std::string::npos) << "the touch left the round";
    const Dump after = runner.dump();
    const DumpNode* held = runner::withImage(after, "Iron.png");
    ASSERT_NE(held, nullptr);
    EXPECT_FLOAT_EQ(held->x, x - 60);
    runner.send({"up " + runner::point(x - 60, y - 60), "frames 1"});
    EXPECT_EQ(runner.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Garments, GarmentRunnerTest,
                         ::testing::Values(Round{&kWashing, 1, 3031}, Round{&kWashing, 4, 3034}, Round{&kIron, 1, 5051},
                                           Round{&kIron, 4, 5054}),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             std::string name = info.param.game->className;
                             return name.substr(0, name.find('_')) + "_World" + std::to_string(info.param.world);
                         });

} // namespace
