// A full seeded round of the feeding game and of the eating race through the
// headless runner, from the splash over the title and the map to the result,
// played from the runner's dump as a quick child plays: the tutorial, then a
// minute of play. And each round left alone once its tutorial has started it.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <ostream>
#include <string>

using runner::RoundResult;
using runner::RunnerSession;

namespace {

// The round has ended (time-up, or a full bar in the race).
bool roundOver(const RunnerSession& sim) {
    return runner::timeUp(sim);
}

// One level of each game: how it is played, the voice of the tutorial's
// first move, and that move as the tutorial's hand shows it.
struct Round {
    const char* className;
    int level;
    int seed;
    void (*play)(RunnerSession& sim, bool tutorialOnly);
    const char* tutorialVoice;
    const char* copyTheHand;
};

const Round kRounds[] = {
    // The hand wiggles from x 195 to 225 beside the biscuit.
    {"EatingFood_PlayArea", 6, 611, runner::playFeeding, "\"EG_Food3.m4a\"", "tap 225 300"},
    // The hand drags from (650, 300) to the plate.
    {"EatingCompition_PlayArea", 7, 711, runner::playRace, "\"FruitGoingToPlate.m4a\"", "drag 650 300 384 115 0.5"},
};

void PrintTo(const Round& round, std::ostream* out) {
    *out << round.className;
}

class EatingRunnerTest : public runner::TempDirTest, public ::testing::WithParamInterface<Round> {
protected:
    // From the splash to the level's scene: the map's level point is found in
    // its dump.
    static bool openLevel(RunnerSession& sim, int level, const std::string& className) {
        return runner::startAtMap(sim, level - 1) && runner::openLevel(sim, level) == className;
    }

    // The pop-up's score and result once the round is over, and the stored keys.
    static RoundResult readResult(RunnerSession& sim) {
        sim.send("wait 4");
        return runner::readResult(sim);
    }
};

TEST_P(EatingRunnerTest, ARoundPlayedFromTheDumpReachesThreeStars) {
    const Round& round = GetParam();
    RunnerSession sim(round.seed, m_dir / "data");
    ASSERT_TRUE(openLevel(sim, round.level, round.className)) << sim.log.substr(0, 3000);
    round.play(sim, false);
    ASSERT_TRUE(roundOver(sim));
    // The tutorial's move came first and started the countdown.
    EXPECT_LT(sim.log.find(round.tutorialVoice), sim.log.find("\"Three_3.m4a\""));
    RoundResult result = readResult(sim);
    const std::string level = std::to_string(round.level);
    EXPECT_GT(result.score, 0);
    EXPECT_EQ(result.verdict, "Level Completed");
    EXPECT_EQ(result.stored["Game" + level + "_Star"], "3");
    EXPECT_EQ(result.stored["Game" + level + "_Score"], std::to_string(result.score));
    EXPECT_EQ(result.stored["Game_Level"], std::to_string(round.level));
}

// The round starts only once the tutorial is played; left alone from then
// on (the meal or fruit, the countdown, then 61 s), it earns nothing.
TEST_P(EatingRunnerTest, ARoundLeftAloneAfterItsTutorialEarnsNothing) {
    const Round& round = GetParam();
    RunnerSession sim(round.seed + 1, m_dir / "data");
    ASSERT_TRUE(openLevel(sim, round.level, round.className));
    round.play(sim, true);
    sim.send("wait 70");
    ASSERT_TRUE(roundOver(sim));
    RoundResult result = readResult(sim);
    const std::string level = std::to_string(round.level);
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.verdict, "Level Failed");
    EXPECT_EQ(result.stored.count("Game" + level + "_Star"), 0u);
    EXPECT_EQ(result.stored["Game_Level"], std::to_string(round.level - 1));
}

// The tutorial's first move, made where its hand shows it, is taken.
TEST_P(EatingRunnerTest, TheTutorialTakesTheMoveWhereItsHandShowsIt) {
    const Round& round = GetParam();
    RunnerSession sim(round.seed, m_dir / "data");
    ASSERT_TRUE(openLevel(sim, round.level, round.className));
    const std::size_t before = sim.log.size();
    sim.send({"wait 1", round.copyTheHand, "wait 0.1"});
    EXPECT_NE(sim.log.find(round.tutorialVoice, before), std::string::npos) << sim.log.substr(before);
    EXPECT_EQ(sim.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Eating, EatingRunnerTest, ::testing::ValuesIn(kRounds),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             std::string name = info.param.className;
                             return name.substr(0, name.find('_'));
                         });

} // namespace
