// A full seeded round of each sport through the headless runner: from the
// splash over the title and the map to the level, the StarterBall, a minute
// of taps on the balls as they come down, the result and the stored keys.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

namespace {

struct Round {
    const char* className;
    int level;
};

const Round kRounds[] = {
    {"Rugby_PlayArea", 1},
    {"Tennis_PlayArea", 9},
    {"FootBall_PlayArea", 17},
    {"BasketBall_PlayArea", 25},
};

// Names the round in test output.
void PrintTo(const Round& round, std::ostream* out) {
    *out << round.className;
}

// The level from the map, the StarterBall, a minute of taps on the balls
// coming down, then the result; returns what the runner printed.
std::string playRound(runner::RunnerSession& session, const Round& round) {
    EXPECT_TRUE(runner::startAtMap(session, round.level - 1));
    runner::openLevel(session, round.level);
    session.send("echo starter");
    runner::tapStarterBall(session);
    session.send("echo play");
    runner::tapBallsUntilTimeUp(session);
    session.run("wait 5\necho result\ndump\nstore\n");
    EXPECT_EQ(session.quit(), 0);
    return session.log;
}

class SportsRunnerTest : public runner::TempDirTest, public ::testing::WithParamInterface<Round> {};

TEST_P(SportsRunnerTest, ASeededRoundRunsToItsResultAndStoresIt) {
    const Round& round = GetParam();
    runner::RunnerSession session(20240 + round.level, m_dir / "data");
    const std::string out = playRound(session, round);
    const std::string level = std::to_string(round.level);

    ASSERT_NE(out.find(std::string("] scene ") + round.className + "\n"), std::string::npos) << out.substr(0, 4000);
    std::size_t play = out.find("] echo play\n");
    std::size_t result = out.find("] echo result\n");
    ASSERT_NE(play, std::string::npos);
    ASSERT_NE(result, std::string::npos);
    // The countdown ran out before the taps; the round ended at time-up.
    const std::string beforePlay = out.substr(0, play);
    EXPECT_NE(beforePlay.find("\"Whistel.m4a\""), std::string::npos) << "the StarterBall was not tapped";
    EXPECT_NE(out.find("\"Lets_See_Who_Is_The_Best.m4a\"", play), std::string::npos);

    // The pop-up's score, then the stored keys.
    const std::string tail = out.substr(result);
    const std::string scoreLabel = "\"Score : ";
    const std::size_t scoreAt = tail.find(scoreLabel);
    ASSERT_NE(scoreAt, std::string::npos) << tail.substr(0, 2000);
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(tail[scoreAt + scoreLabel.size()])))
        << tail.substr(scoreAt, 40);
    const int score = std::atoi(tail.c_str() + scoreAt + scoreLabel.size());
    EXPECT_GT(score, 0) << "a minute of taps hit nothing";
    const int stars = score >= 250 ? 3 : score >= 120 ? 2 : score >= 60 ? 1 : 0;

    std::map<std::string, std::string> stored = runner::storedIntegers(tail);
    EXPECT_EQ(stored["Game" + level + "_Score"], std::to_string(score));
    if (stars > 0)
        EXPECT_EQ(stored["Game" + level + "_Star"], std::to_string(stars));
    else
        EXPECT_EQ(stored.count("Game" + level + "_Star"), 0u);
    EXPECT_EQ(stored["Game_Level"], std::to_string(stars > 0 ? round.level : round.level - 1));
    EXPECT_NE(tail.find(stars > 0 ? "\"Level Completed\"" : "\"Level Failed\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sports, SportsRunnerTest, ::testing::ValuesIn(kRounds),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             std::string name = info.param.className;
                             return name.substr(0, name.find('_'));
                         });

} // namespace
