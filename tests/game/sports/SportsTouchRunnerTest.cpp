// What a child's touches meet in the four sports, through the headless
// runner: taps every 0.05 s all over the balls' lanes while balls and bombs
// fly, drags the phone cancels among them, then the clock runs out. Once the
// last flights are over, every ball and bomb waits again on its thrower's
// start point with nothing moving it.

#include "support/GamePlayers.h"
#include "support/RunnerRound.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

using runner::Dump;
using runner::DumpNode;
using runner::RunnerSession;

struct Sport {
    const char* className;
    int level;
    const char* word; // of its ball and bomb pictures
};
const Sport kSports[] = {
    {"Rugby_PlayArea", 1, "Rugby"},
    {"Tennis_PlayArea", 9, "Tennis"},
    {"FootBall_PlayArea", 17, "FootBall"},
    {"BasketBall_PlayArea", 25, "BasketBall"},
};

void PrintTo(const Sport& sport, std::ostream* out) {
    *out << sport.className;
}

class SportsTouchRunnerTest : public runner::TempDirTest, public ::testing::WithParamInterface<Sport> {
protected:
    // The thrown balls and bombs: the layer's children showing the sport's
    // ball or bomb (the StarterBall sits above them, at z 60).
    static std::vector<const DumpNode*> thrown(const Dump& nodes, const Sport& sport) {
        const std::string ball = std::string(sport.word) + "_Ball_Game.png";
        const std::string bomb = std::string(sport.word) + "_Bomb.png";
        std::vector<const DumpNode*> out;
        for (const DumpNode& n : nodes)
            if (n.depth == 2 && n.z != 60 && (n.content == ball || n.content == bomb)) out.push_back(&n);
        return out;
    }
};

TEST_P(SportsTouchRunnerTest, BallsAndBombsComeBackToTheirThrowersThroughTapsAndCancelledDrags) {
    const Sport& sport = GetParam();
    RunnerSession session(2600 + sport.level, m_dir / "data");
    ASSERT_TRUE(runner::startAtMap(session, sport.level - 1));
    ASSERT_EQ(runner::openLevel(session, sport.level), sport.className);
    runner::tapStarterBall(session);
    ASSERT_TRUE(runner::waitForGo(session));
    // Before the first throw every ball and bomb waits on a start point.
    std::set<std::pair<float, float>> startPoints;
    const Dump atGo = session.dump();
    for (const DumpNode* n : thrown(atGo, sport))
        startPoints.insert({n->x, n->y});
    ASSERT_FALSE(startPoints.empty());

    for (int round = 0; round < 12 && !runner::timeUp(session); ++round) {
        for (float x : {200.0f, 384.0f, 568.0f})
            session.send(runner::tapsEvery(x, 250, 0.5));
        session.send(runner::cancelledDrag(100, 150, 650, 350));
    }
    ASSERT_TRUE(runner::waitFor(session, "\"Lets_See_Who_Is_The_Best.m4a\"", 70));
    session.send("wait 5");
    const Dump after = session.dump();
    const auto balls = thrown(after, sport);
    EXPECT_EQ(balls.size(), thrown(atGo, sport).size());
    for (const DumpNode* n : balls) {
        EXPECT_EQ(n->actions, 0) << n->content << " at " << n->x << "," << n->y;
        // In Tennis a scored ball may be launched again while its goal flight
        // runs, and the two flights' moves add up; the ball then waits off
        // its start point, but scaled to nothing until its next launch puts
        // it there.
        EXPECT_TRUE(startPoints.count({n->x, n->y}) == 1 || !n->shown)
            << n->content << " at " << n->x << "," << n->y << " scale " << n->scaleX;
    }
    // The taps met balls on their way: the storm hit something.
    EXPECT_GT(runner::readResult(session).score, 0);
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sports, SportsTouchRunnerTest, ::testing::ValuesIn(kSports),
                         [](const ::testing::TestParamInfo<Sport>& info) { return std::string(info.param.word); });

} // namespace
