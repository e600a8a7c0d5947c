// The eating race: the child's fruit from basket to plate and bites, the
// bars' arithmetic by world, the girl's pace, the end of the race and its
// result.

#include "game/eating/EatingFixture.h"

#include "engine/effects/ProgressTimer.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"

namespace {

using eatingtest::EatingFixture;
using eatingtest::kFrame;
using engine::Point;

class EatingCompitionTest : public EatingFixture {};

TEST_F(EatingCompitionTest, TheChildTakesDragsAndBitesAFruit) {
    EatingCompition_PlayArea* game = openRace();
    ASSERT_NE(game, nullptr);
    // A touch on the plate with no fruit there does nothing.
    clearEvents();
    bite();
    EXPECT_TRUE(effects().empty());

    // Let go short of the plate, the fruit slides back behind the basket.
    touchBegin(eatingtest::kChildBasket);
    EXPECT_TRUE(game->fruitOut);
    EXPECT_EQ(game->childFruit->zOrder(), 45);
    EXPECT_EQ(effects(), std::vector<std::string>{"FruitGoingToPlate.m4a"});
    step();
    touchMove({500, 400});
    EXPECT_EQ(game->childFruit->position(), Point(500, 400));
    step();
    touchEnd({500, 400});
    EXPECT_FALSE(game->fruitOut);
    EXPECT_EQ(game->childFruit->zOrder(), 35);
    wait(0.1 + kFrame);
    EXPECT_EQ(game->childFruit->position(), Point(635, 200));

    // Onto the plate: the hint now hops over it, and the basket refuses.
    carryFruit();
    EXPECT_TRUE(game->fruitOnPlate);
    EXPECT_EQ(game->partsEaten, 1);
    EXPECT_EQ(game->childFruit->position(), Point(384, 120));
    EXPECT_TRUE(game->hintShown);
    EXPECT_EQ(game->handHint->position().x, 384);
    clearEvents();
    tap(eatingtest::kChildBasket);
    step();
    EXPECT_EQ(effects(), std::vector<std::string>{"Refuse_Action.m4a"});
    EXPECT_TRUE(game->fruitOnPlate);

    // A bite anywhere in the plate's box, not only on the fruit.
    const int kind = game->childFruitKind;
    clearEvents();
    tap({300, 70});
    step();
    EXPECT_EQ(game->partsEaten, 2);
    EXPECT_EQ(rigtest::imageOf(game->childFruit), "EC_Fruit" + std::to_string(kind) + "_Part2.png");
    EXPECT_EQ(effects(), std::vector<std::string>{"Bite.m4a"});
    const char* const particles[] = {"EatingView_OrangeFruit.plist", "EatingView_Green.plist", "EatingView_Red.plist"};
    EXPECT_EQ(particleCount(*game, particles[kind - 1]), 1);

    // The tutorial's fruit, eaten up, changes no bar and no score; it parks
    // the hint (still visible) and takes the touch away until Go.
    for (int i = 0; i < 4; ++i)
        bite();
    EXPECT_FALSE(game->fruitOnPlate);
    EXPECT_EQ(game->childFruit->position(), Point(635, 200));
    EXPECT_EQ(rigtest::imageOf(game->childFruit), "EC_Fruit" + std::to_string(kind) + "_Part6.png");
    EXPECT_EQ(game->childBar, 0);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->handHint->position(), DesignSpace::parkingPoint);
    EXPECT_TRUE(game->handHint->isVisible());
    EXPECT_FALSE(game->isTouchEnabled());
    ASSERT_TRUE(stepUntil([&] { return effectCount("Go.m4a") > 0; }, 4.1));
    EXPECT_TRUE(game->isTouchEnabled());
}

// A bar grows by the whole part of its step: 3 in worlds 1 and 2, 4 in 3 and
// 4. A child's bar past 99 ends the race at the next tick.
TEST_F(EatingCompitionTest, ChildBarPasses99After34FruitsOr25ByWorld) {
    const struct {
        int world;
        int fruits;
        int bar;
    } cases[] = {{1, 34, 102}, {2, 34, 102}, {3, 25, 100}, {4, 25, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        EatingCompition_PlayArea* game = openRace(c.world);
        ASSERT_NE(game, nullptr);
        startRace();
        int fruits = 0;
        while (game->childBar <= 99 && fruits < 40) {
            const int before = game->childBar;
            eatFruit();
            ++fruits;
            EXPECT_EQ(game->childBar - before, c.world <= 2 ? 3 : 4);
        }
        EXPECT_EQ(fruits, c.fruits);
        EXPECT_EQ(game->childBar, c.bar);
        const int secondsWhenFull = game->secondsLeft;
        ASSERT_TRUE(stepUntil([&] { return effectCount("Lets_See_Who_Is_The_Best.m4a") > 0; }, 1.05));
        EXPECT_EQ(game->secondsLeft, 0);
        EXPECT_EQ(game->clockLabel->string(), std::to_string(secondsWhenFull));
        runUntil(now() + 3.1);
        EXPECT_EQ(game->resultLabel->string(), "Level Completed");
        EXPECT_EQ(stored(("Game" + std::to_string(game->roundLevel()) + "_Star").c_str()), 3);
    }
}

TEST_F(EatingCompitionTest, AFruitScoresByTheSecondsLeftAtItsLastBite) {
    const struct {
        int secondsLeft;
        int points;
    } cases[] = {{51, 30}, {50, 20}, {31, 20}, {30, 10}};
    EatingCompition_PlayArea* game = openRace();
    ASSERT_NE(game, nullptr);
    startRace();
    game->unschedule(&PlayArea::TimerClock); // the clock holds what the case sets
    int total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        carryFruit();
        for (int i = 0; i < 4; ++i)
            bite();
        game->secondsLeft = c.secondsLeft;
        bite();
        total += c.points;
        EXPECT_EQ(game->score, total);
        EXPECT_EQ(game->scoreLabel->string(), std::to_string(total));
    }
}

// From Go the girl eats one fruit after another: each is eaten when her hand
// is down (hand hold + 0.42 s), adds 3 to her bar, and the next starts 0.1 s
// later; her fruit's sixth part shows at 0.3 + 5 part delays.
TEST_F(EatingCompitionTest, TheGirlEatsAtHerWorldsPace) {
    const struct {
        int world;
        double eatenAt;
        double nextAt;
        double sixthAt;
    } cases[] = {{1, 2.75, 2.85, 2.6}, {2, 2.42, 2.52, 2.3}, {3, 2.09, 2.19, 1.95}, {4, 1.75, 1.85, 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        EatingCompition_PlayArea* game = openRace(c.world);
        ASSERT_NE(game, nullptr);
        const double go = startRace();
        EXPECT_EQ(game->girlBar, 0);
        ASSERT_TRUE(
            stepUntil([&] { return rigtest::imageOf(game->girlFruit).find("_Part6") != std::string::npos; }, 4));
        EXPECT_NEAR(now() - go, c.sixthAt, 1.5 * kFrame);
        EXPECT_EQ(game->girlBar, 0);
        ASSERT_TRUE(stepUntil([&] { return game->girlBar > 0; }, 1));
        EXPECT_NEAR(now() - go, c.eatenAt, 1.5 * kFrame);
        EXPECT_EQ(game->girlBar, 3);
        // At rest between fruits: the hand and lips back, her fruit at half size beside the basket.
        EXPECT_EQ(rigtest::imageOf(game->hand), "EC_Char1_Hand_Move1.png");
        EXPECT_EQ(rigtest::imageOf(game->lips), "EC_Char1_Lips_14.png");
        EXPECT_EQ(game->girlFruit->position(), Point(155, 255));
        EXPECT_FLOAT_EQ(game->girlFruit->scaleX(), 0.5f);
        ASSERT_TRUE(stepUntil([&] { return game->hand->numberOfRunningActions() > 0; }, 1));
        EXPECT_NEAR(now() - go, c.nextAt, 1.5 * kFrame);
        // The animations made once run again for every fruit: the hand is up
        // after three frames, the lips chew.
        wait(0.25);
        EXPECT_EQ(rigtest::imageOf(game->hand), "EC_Char1_Hand_Move3.png");
        EXPECT_NE(rigtest::imageOf(game->lips), "EC_Char1_Lips_14.png");
        ASSERT_TRUE(stepUntil([&] { return game->girlBar > 3; }, 4));
        EXPECT_NEAR(now() - go, c.eatenAt + c.nextAt, 2.5 * kFrame);
        EXPECT_EQ(game->girlBar, 6);
        // Her crumbs fall every part of a fruit.
        EXPECT_GE(particleCount(*game, "EatingView_OrangeFruit.plist") +
                      particleCount(*game, "EatingView_Green.plist") + particleCount(*game, "EatingView_Red.plist"),
                  8);
    }
}

// The fruit in her hand at time-up still counts before the result reads the
// bars; she starts no other. A tie then fails the level, without a star.
TEST_F(EatingCompitionTest, HerLastFruitCountsAfterTimeUpAndATieFails) {
    store->setInteger("Game_Level", 6);
    EatingCompition_PlayArea* game = openRace();
    ASSERT_NE(game, nullptr);
    const double go = startRace();
    // 22 fruits of the child, 66: as many as the girl eats in world 1.
    for (int i = 0; i < 22; ++i)
        eatFruit();
    ASSERT_EQ(game->childBar, 66);
    ASSERT_TRUE(stepUntil([&] { return effectCount("Lets_See_Who_Is_The_Best.m4a") > 0; }, 62));
    EXPECT_NEAR(now() - go, 61, 1.5 * kFrame);
    EXPECT_EQ(game->girlBar, 63);
    EXPECT_GT(game->hand->numberOfRunningActions(), 0u) << "a fruit in her hand";
    ASSERT_TRUE(stepUntil([&] { return game->girlBar > 63; }, 2));
    EXPECT_EQ(game->girlBar, 66);
    runUntil(go + 64.5);
    EXPECT_EQ(game->hand->numberOfRunningActions(), 0u) << "no fruit after the end";
    EXPECT_EQ(game->girlBar, 66);
    ASSERT_TRUE(game->isGameOverDone());
    EXPECT_EQ(game->resultLabel->string(), "Level Failed");
    EXPECT_EQ(stored("Game7_Star"), 0);
    EXPECT_EQ(stored("Game_Level"), 6);
}

// A bar already past 100 % takes each new value at once instead of running
// up again from an empty timer.
TEST_F(EatingCompitionTest, AFullBarIsSetNotRunFromEmpty) {
    EatingCompition_PlayArea* game = openRace();
    ASSERT_NE(game, nullptr);
    startRace();
    // The race would end at the next tick; the clock is held so the child
    // eats on with a full bar.
    game->unschedule(&PlayArea::TimerClock);
    for (int i = 0; i < 34; ++i)
        eatFruit();
    ASSERT_EQ(game->childBar, 102);
    wait(0.6);
    ASSERT_FLOAT_EQ(game->childBarTimer->percentage(), 102);
    eatFruit();
    EXPECT_EQ(game->childBar, 105);
    EXPECT_FLOAT_EQ(game->childBarTimer->percentage(), 105);
    EXPECT_EQ(game->childBarTimer->numberOfRunningActions(), 0u);
}

// A cancelled touch ends the drag: the fruit goes back to the basket and the
// next touch does not carry it off. Taken again on its way back, it is in the
// basket and goes onto the plate where it is dropped.
TEST_F(EatingCompitionTest, CancelledTouchDropsTheCarriedFruitBack) {
    EatingCompition_PlayArea* game = openRace();
    ASSERT_NE(game, nullptr);
    touchBegin(eatingtest::kChildBasket);
    step();
    touchMove({500, 300});
    step();
    cancelTouch({500, 300});
    EXPECT_FALSE(game->fruitOut);
    wait(0.2);
    EXPECT_EQ(game->childFruit->position(), Point(635, 200));
    touchBegin({600, 600});
    step();
    touchMove(eatingtest::kPlateDrop);
    EXPECT_FALSE(game->fruitOnPlate);
    EXPECT_EQ(game->childFruit->position(), Point(635, 200));
    touchEnd(eatingtest::kPlateDrop);

    touchBegin(eatingtest::kChildBasket);
    step();
    touchMove({500, 400});
    step();
    touchEnd({500, 400});
    step(2);
    touchBegin(eatingtest::kChildBasket);
    EXPECT_EQ(game->childFruit->position(), Point(635, 200));
    step();
    touchMove(eatingtest::kPlateDrop);
    ASSERT_TRUE(game->fruitOnPlate);
    step(6);
    EXPECT_EQ(game->childFruit->position(), Point(384, 120));
    touchEnd(eatingtest::kPlateDrop);
}

} // namespace
