// The germs game under the manual clock: the germs' draws and shuffle, the
// tap rule, the three steps in their order with their voice lines, the spray's
// three seconds, the finished round's score and stars, and a cancelled hold.
//
// With every unscripted draw 0, each germ waits 1 s before and after it shows
// and germ i lands on spot i; all nine are fully grown from 5.65 s to 6.65 s
// after the build (Go is at 5.0 s), and again 3.9 s later.

#include "game/rig/RigFixture.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/input/Touch.h"
#include "engine/text/Label.h"

namespace {

using engine::Point;
using rigtest::near;

constexpr double kGo = 5.0;
constexpr double kGermsGrown = 5.7;
constexpr Point kToolRest{100, 200};
constexpr Point kToolWaiting{-100, 200};
// On the towel (anchor (0.3, 1)) and on the spray where they rest.
constexpr Point kOnTowel{100, 150};
constexpr Point kOnSpray{100, 200};
// Rubbing here, the towel's box lies on the dust in every world.
constexpr Point kRubA{300, 400};
constexpr Point kRubB{320, 400};
// Moves that take the dust from 255 to 0, and the one that finishes the step.
constexpr int kRubsToClear = 85;

class GermsTest : public rigtest::RigFixture {
protected:
    Germs_PlayArea* openAtGo(int world = 1) {
        auto* game = dynamic_cast<Germs_PlayArea*>(open(GameKind::Germs, world));
        EXPECT_NE(game, nullptr);
        runUntil(kGo + 0.05);
        return game;
    }

    static bool grown(const engine::Sprite* germ) { return germ->scaleX() == 1.0f && germ->scaleY() == 1.0f; }

    // Taps every germ once it is fully grown, each a little off its middle.
    // The last touch is left down when `holdLast`.
    void killAllGerms(Germs_PlayArea* game, bool holdLast = false) {
        runUntil(kGermsGrown);
        for (int i = 0; i < Germs_PlayArea::kGermCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (game->germKilled[index]) continue;
            ASSERT_TRUE(grown(game->germs[index])) << "germ " << i;
            const Point p = game->germs[index]->position() + Point(5, 5);
            touchBegin(p);
            step();
            if (holdLast && i == Germs_PlayArea::kGermCount - 1) return;
            touchEnd(p);
        }
    }

    // With the towel in: grabs it and rubs `moves` times over the dust,
    // setting the clock to `secondsLeft` before the last move; lifts it when
    // `lift`.
    void rub(Germs_PlayArea* game, int moves, int secondsLeft = -1, bool lift = true) {
        touchBegin(kOnTowel);
        for (int i = 0; i < moves; ++i) {
            if (i == moves - 1 && secondsLeft >= 0) game->secondsLeft = secondsLeft;
            touchMove(i % 2 ? kRubB : kRubA);
        }
        step();
        if (lift) touchEnd(kRubA);
    }

    // With the spray in: holds it for `heldSeconds` after its first move,
    // then lets go with the clock at `secondsLeft`.
    void spray(Germs_PlayArea* game, double heldSeconds, int secondsLeft = -1) {
        touchBegin(kOnSpray);
        touchMove({300, 500});
        wait(heldSeconds);
        if (secondsLeft >= 0) game->secondsLeft = secondsLeft;
        touchEnd({300, 500});
    }

    // The three steps of a round, the clock set at the two bonuses.
    void playRound(Germs_PlayArea* game, int secondsAtDust, int secondsAtSpray) {
        killAllGerms(game);
        wait(0.6); // the towel comes in
        rub(game, kRubsToClear + 1, secondsAtDust);
        wait(1.1); // the spray comes in
        spray(game, 3.1, secondsAtSpray);
    }
};

TEST_F(GermsTest, GermsTakeTheirDrawsInOrderAndTheShuffleDrawsAgainOnTakenSpots) {
    // The settings gear's idle wobble draws first, then the germs: germ 0
    // waits 3 s (draw 2) before it shows and 1 s after (draw 0); the others
    // keep 1 s and 1 s.
    random->push(0);
    random->push(0);
    random->push(2);
    random->push(0);
    for (int i = 1; i < Germs_PlayArea::kGermCount; ++i) {
        random->push(0);
        random->push(0);
    }
    // Shuffle: germ 0 on spot 8; germ 1 draws 8 again, then 0.
    random->push(8);
    random->push(8);
    random->push(0);
    auto* game = dynamic_cast<Germs_PlayArea*>(open(GameKind::Germs));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->germs[0]->position(), Point(450, 226));
    EXPECT_EQ(game->germs[1]->position(), Point(333, 867));
    EXPECT_EQ(game->germs[2]->position(), Point(440, 846)); // draws stuck on taken spots: the first free one
    EXPECT_EQ(game->placedCount, 0);
    for (bool taken : game->spotTaken)
        EXPECT_FALSE(taken);

    runUntil(1.2);
    EXPECT_EQ(game->germs[0]->scaleX(), 0.0f);
    EXPECT_GT(game->germs[1]->scaleX(), 0.0f);
    runUntil(3.2);
    EXPECT_GT(game->germs[0]->scaleX(), 0.0f);
    runUntil(3.95); // SquashStretch lands on (1, 1)
    EXPECT_TRUE(grown(game->germs[0]));
    EXPECT_EQ(game->germs[0]->texture()->fileName(), "Germs1_Char.png");
}

TEST_F(GermsTest, ToolsWaitWhollyOffScreenAndGermsFitAFinger) {
    Germs_PlayArea* game = openAtGo();
    // Waiting at (-100, 200), neither tool can be reached before its step.
    EXPECT_LT(game->towel->boundingBox().maxX(), 0.0f);
    EXPECT_LT(game->spray->boundingBox().maxX(), 0.0f);
    // Resting at (100, 200), each is under the finger that takes it.
    game->towel->setPosition(kToolRest);
    game->spray->setPosition(kToolRest);
    EXPECT_TRUE(game->towel->boundingBox().containsPoint(kOnTowel));
    EXPECT_TRUE(game->spray->boundingBox().containsPoint(kOnSpray));
    for (const engine::Sprite* germ : game->germs) {
        EXPECT_GE(germ->contentSize().width, 80.0f);
        EXPECT_GE(germ->contentSize().height, 80.0f);
    }
}

TEST_F(GermsTest, OneTouchKillsEveryLiveGermUnderItOnce) {
    Germs_PlayArea* game = openAtGo();
    runUntil(kGermsGrown);
    clearEvents();
    // Spots 0 and 3 overlap here.
    tap({314, 829});
    EXPECT_TRUE(game->germKilled[0]);
    EXPECT_TRUE(game->germKilled[3]);
    EXPECT_EQ(game->score, 20);
    EXPECT_EQ(game->scoreLabel->string(), "20");
    EXPECT_EQ(effectCount("Germs_Kill.m4a"), 2);
    EXPECT_EQ(effectCount("Awesome.m4a"), 1); // 20 is praised, 10 is not
    // The blast stands at the higher-indexed germ, in its tint.
    EXPECT_EQ(game->blastSprite->position(), Point(294, 791));
    EXPECT_EQ(game->blastSprite->color(), (engine::Color3B{173, 30, 34}));
    step(31);
    EXPECT_EQ(game->germs[0]->opacity(), 0);
    EXPECT_EQ(game->blastSprite->texture()->fileName(), "Germs_Blast5_Animation.png");

    // A dead germ stays on its spot, invisible, and scores no more.
    tap({314, 829});
    EXPECT_EQ(game->score, 20);
    runUntil(kGermsGrown + 3.9);
    EXPECT_EQ(game->germs[0]->opacity(), 0);
    EXPECT_EQ(game->germs[0]->scaleX(), 1.0f);
}

TEST_F(GermsTest, AShrunkGermCannotBeHitUntilItShows) {
    Germs_PlayArea* game = openAtGo();
    runUntil(7.0); // all shrunk to nothing until 8.8 s
    ASSERT_EQ(game->germs[5]->scaleX(), 0.0f);
    const Point nearGerm5 = game->germs[5]->position() + Point(10, 10);
    tap(nearGerm5);
    EXPECT_FALSE(game->germKilled[5]);
    EXPECT_EQ(game->score, 0);
    runUntil(9.6);
    tap(nearGerm5);
    EXPECT_TRUE(game->germKilled[5]);
    EXPECT_EQ(game->score, 10);
}

TEST_F(GermsTest, StepsComeInOrderGermsDustSprayWithTheirVoiceLines) {
    Germs_PlayArea* game = openAtGo();
    // Before the germs are gone the towel waits off screen, out of reach.
    EXPECT_FALSE(game->towel->boundingBox().containsPoint({0, 150}));
    killAllGerms(game, true);
    EXPECT_EQ(game->score, 90);
    // The ninth kill with the finger still down starts nothing.
    EXPECT_FALSE(game->germsCleared);
    clearEvents();
    touchEnd(game->touchPoint);
    EXPECT_TRUE(game->germsCleared);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Clean_Up_The_Dust_Please.m4a", "Particle_Sound1.m4a"}));
    EXPECT_EQ(lines().front(), "audio effect stop-all");
    ASSERT_NE(game->heartParticles, nullptr);
    EXPECT_EQ(game->heartParticles->position(), Point(384, -200));
    wait(0.55);
    EXPECT_EQ(game->towel->position(), kToolRest);
    EXPECT_EQ(game->spray->position(), kToolWaiting);

    // 85 rubs clear the dust; the step waits for one more.
    rub(game, kRubsToClear, -1, false);
    EXPECT_EQ(game->dustCloth->opacity(), 0);
    EXPECT_FALSE(game->dustDone);
    EXPECT_EQ(game->towel->position(), kRubA);
    const int before = game->score;
    touchMove(kRubB);
    EXPECT_TRUE(game->dustDone);
    EXPECT_EQ(game->score, before + PlayArea::timeBonusPoints(game->secondsLeft));
    ASSERT_NE(game->dustParticles, nullptr);
    EXPECT_EQ(game->dustParticles->position(), Point(384, 350));
    clearEvents();
    touchEnd(kRubB);
    EXPECT_EQ(effects(), std::vector<std::string>{"Use_The_Spray_For_Fresh_Smell.m4a"});
    wait(1.05);
    EXPECT_EQ(game->towel->position(), kToolWaiting);
    EXPECT_EQ(game->spray->position(), kToolRest);

    // The spray: held, moved, three seconds of mist until the flowers bloom.
    clearEvents();
    touchBegin(kOnSpray);
    EXPECT_TRUE(game->sprayHeld);
    EXPECT_EQ(audio->playingLoopedEffects().size(), 1u);
    touchMove({300, 500});
    EXPECT_TRUE(game->sprayParticles->isVisible());
    EXPECT_EQ(game->sprayParticles->position(), Point(305, 625));
    wait(3.05);
    EXPECT_TRUE(game->flowerParticles->isVisible());
    const int scoreBeforeSpray = game->score;
    touchEnd({300, 500});
    EXPECT_TRUE(game->sprayDone);
    EXPECT_TRUE(audio->playingLoopedEffects().empty());
    EXPECT_EQ(game->score, scoreBeforeSpray + PlayArea::timeBonusPoints(game->secondsLeft));
    // All three done: the round ends at once, touches off.
    EXPECT_EQ(game->finishRoundDone, 1);
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_TRUE(game->isScheduled(&Germs_PlayArea::RandomExpression));
    // Another touch end (none can come: touches are off) gives no second bonus.
    engine::Touch again(9, {300, 524});
    game->touchesEnded({&again});
    EXPECT_EQ(game->score, scoreBeforeSpray + PlayArea::timeBonusPoints(game->secondsLeft));
    wait(0.55);
    EXPECT_EQ(game->spray->position(), kToolWaiting);
}

TEST_F(GermsTest, ASprayReleasedBeforeThreeSecondsDoesNotCount) {
    const struct {
        const char* what;
        double heldSeconds;
        bool moved;
        bool counts;
    } cases[] = {
        {"released at 2.9 s", 2.9, true, false},
        {"held without a move", 4.0, false, false},
        {"released at 3.05 s", 3.05, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Germs_PlayArea* game = openAtGo();
        killAllGerms(game);
        wait(0.6);
        rub(game, kRubsToClear + 1);
        wait(1.1);
        touchBegin(kOnSpray);
        if (c.moved) touchMove({300, 500});
        wait(c.heldSeconds);
        touchEnd({300, 500});
        EXPECT_EQ(game->sprayDone, c.counts);
        EXPECT_EQ(game->isTouchEnabled(), !c.counts);
        if (c.counts) continue;
        // The flowers' show is called off; the next hold needs its own 3 s.
        EXPECT_FALSE(game->flowerParticles->isVisible());
        EXPECT_FALSE(game->flowersArmed);
        wait(0.4);
        touchBegin(kOnSpray);
        touchMove({300, 500});
        wait(2.9);
        touchEnd({300, 500});
        EXPECT_FALSE(game->sprayDone);
    }
}

TEST_F(GermsTest, AFinishedRoundScoresNinetyAndTwoBonusesWithItsStars) {
    const struct {
        int world;
        int secondsAtDust;
        int secondsAtSpray;
        int score;
        int stars;
    } cases[] = {
        {1, 45, 35, 130, 3},
        {2, 35, 30, 110, 2},
        {3, 50, 45, 150, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        Germs_PlayArea* game = openAtGo(c.world);
        playRound(game, c.secondsAtDust, c.secondsAtSpray);
        EXPECT_EQ(game->score, c.score);
        wait(3.1);
        ASSERT_TRUE(game->isGameOverDone());
        const std::string level = std::to_string(game->roundLevel());
        EXPECT_EQ(stored(("Game" + level + "_Star").c_str()), c.stars);
        EXPECT_EQ(stored(("Game" + level + "_Score").c_str()), c.score);
        EXPECT_EQ(game->resultLabel->string(), "Level Completed");
    }
}

TEST_F(GermsTest, ACancelledTowelHoldLetsTheTowelGoAndStopsTheRub) {
    Germs_PlayArea* game = openAtGo();
    killAllGerms(game);
    wait(0.6);
    touchBegin(kOnTowel);
    touchMove(kRubA);
    ASSERT_TRUE(game->towelHeld);
    ASSERT_EQ(audio->playingLoopedEffects().size(), 1u);
    EXPECT_EQ(effectCount("TowelRub.m4a"), 1);
    clearEvents();
    engine::Director::shared().touchInput().cancel(1, viewPoint(kRubA));
    EXPECT_FALSE(game->towelHeld);
    EXPECT_TRUE(audio->playingLoopedEffects().empty());
    EXPECT_EQ(effects(), std::vector<std::string>{"Clean_Up_The_Dust_Please.m4a"});
    wait(0.35);
    EXPECT_EQ(game->towel->position(), kToolRest);
    EXPECT_EQ(game->towel->numberOfRunningActions(), 0u);
    // A new touch away from the towel rubs nothing.
    const uint8_t opacity = game->dustCloth->opacity();
    touchBegin({600, 100});
    touchMove(kRubB);
    touchEnd(kRubB);
    EXPECT_EQ(game->dustCloth->opacity(), opacity);
    EXPECT_EQ(game->towel->position(), kToolRest);
}

} // namespace
