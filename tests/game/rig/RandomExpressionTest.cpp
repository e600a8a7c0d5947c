// The random expression every 3.0 s: its follow-up, its re-arm at each touch
// end, and no new expression once the round's result shows.

#include "game/rig/RigFixture.h"

namespace {

class RandomExpressionTest : public rigtest::RigFixture {};

struct FollowUpCase {
    int draw;
    const char* voice;
    double restAfter;  // the rest pose, after the draw
    double followBack; // eyeFollowEnabled back to 1, after the draw
};

const FollowUpCase kFollowUps[] = {
    {1, "Happy.m4a", 0.6, 1.2},
    {2, "Normal.m4a", 0.6, 1.2}, // its own re-arm: the rest pose at once and again at 0.6 s
    {3, "Sad.m4a", 0.8, 1.4},
    {9, "Confused.m4a", 0.6, 1.2}, // not its own 1.2 s
    {11, "Eye Close.m4a", 0.6, 1.2},
};

TEST_F(RandomExpressionTest, FirstDrawThreeSecondsAfterTheBuildThenTheIdleCycle) {
    for (const FollowUpCase& c : kFollowUps) {
        SCOPED_TRACE(c.voice);
        auto* game = openGame<Sewing_PlayArea>(GameKind::Sewing);
        ASSERT_NE(game, nullptr);
        clearEvents();
        random->push(static_cast<uint32_t>(c.draw - 1));
        while (voiceLines().empty() && now() < 4.0)
            step();
        ASSERT_EQ(voiceLines(), std::vector<std::string>{c.voice});
        const double drawAt = now();
        EXPECT_NEAR(drawAt, 3.0, 1.5 * enginetest::kFrameSeconds);

        game->lips->setFlipX(true); // the rest pose turns it off
        double restAt = -1;
        double followAt = -1;
        while (now() < drawAt + 2.0) {
            step();
            if (restAt < 0 && !game->lips->isFlipX()) restAt = now() - drawAt;
            if (followAt < 0 && game->eyeFollowEnabled == 1) followAt = now() - drawAt;
        }
        EXPECT_NEAR(restAt, c.restAfter, 1.5 * enginetest::kFrameSeconds);
        EXPECT_NEAR(followAt, c.followBack, 1.5 * enginetest::kFrameSeconds);
        // The next draw comes 3.0 s after the first.
        runUntil(drawAt + 2.95);
        EXPECT_EQ(voiceLines().size(), 1u);
        runUntil(drawAt + 3.05);
        EXPECT_EQ(voiceLines().size(), 2u);
    }
}

TEST_F(RandomExpressionTest, TouchEndSchedulesTheNextDrawThreeSecondsLater) {
    auto* game = openGame<DressUp_PlayArea>(GameKind::DressUp);
    ASSERT_NE(game, nullptr);
    runUntil(2.0);
    touchBegin({300, 300});
    runUntil(4.0); // no draw while the finger is down
    EXPECT_TRUE(voiceLines().empty());
    touchEnd({300, 300});
    runUntil(6.95);
    EXPECT_TRUE(voiceLines().empty());
    runUntil(7.05);
    EXPECT_EQ(voiceLines().size(), 1u);
}

TEST_F(RandomExpressionTest, NoExpressionAfterTheResult) {
    // Sewing's early finish leaves the touches on until the result pop-up:
    // a touch that ends under the pop-up must not start expressions again.
    const struct {
        const char* what;
        double touchEndsAt;
        bool rearmed;
    } cases[] = {
        {"touch ends before the result", 9.0, true},
        {"touch ends under the result", 11.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* game = openGame<Sewing_PlayArea>(GameKind::Sewing);
        ASSERT_NE(game, nullptr);
        runUntil(6.5); // Go: the touches are on
        ASSERT_TRUE(game->isTouchEnabled());
        game->FinishRound(); // GameOverAction follows 3.0 s later
        runUntil(8.0);
        touchBegin({300, 300});
        runUntil(c.touchEndsAt);
        EXPECT_EQ(game->isGameOverDone(), !c.rearmed);
        touchEnd({300, 300});
        EXPECT_EQ(game->isScheduled(&Sewing_PlayArea::RandomExpression), c.rearmed);
        EXPECT_EQ(game->eyeFollowEnabled, 0);

        clearEvents();
        runUntil(25.0);
        if (c.rearmed) {
            // Re-armed before the result: GameOverAction stops it again.
            EXPECT_TRUE(game->isGameOverDone());
            EXPECT_FALSE(game->isScheduled(&Sewing_PlayArea::RandomExpression));
        } else {
            EXPECT_TRUE(voiceLines().empty());
        }
    }
}

TEST_F(RandomExpressionTest, ResultStopsTheDrawsButNotAPendingRestPose) {
    auto* game = openGame<Germs_PlayArea>(GameKind::Germs);
    ASSERT_NE(game, nullptr);
    game->eyeFollowEnabled = 0;
    game->lips->setFlipX(true); // the rest pose turns it off
    const double start = now();
    game->HappyExpression();
    game->GameOverAction();
    EXPECT_FALSE(game->isScheduled(&Germs_PlayArea::RandomExpression));
    runUntil(start + 0.65);
    EXPECT_FALSE(game->lips->isFlipX());
    runUntil(start + 1.25);
    EXPECT_EQ(game->eyeFollowEnabled, 1);
    clearEvents();
    runUntil(start + 7.0);
    EXPECT_TRUE(voiceLines().empty());
}

} // namespace
