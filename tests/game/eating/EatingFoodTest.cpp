// The feeding game: the conveyor by world, the pick rule, the drag into the
// mouth and the meal, the tutorial's road to Go, and the rules at the end of
// the round.

#include "game/eating/EatingFixture.h"

#include "engine/text/Label.h"
#include "frame/DesignSpace.h"

#include <algorithm>
#include <set>

namespace {

using eatingtest::EatingFixture;
using eatingtest::kFrame;
using engine::Point;

class EatingFoodTest : public EatingFixture {};

// Slot points of a shelf, in its own space: (120, 60 + 122 k).
std::set<std::pair<float, float>> slotsOf(const std::array<engine::Sprite*, 10>& thumbs) {
    std::set<std::pair<float, float>> out;
    for (const engine::Sprite* thumb : thumbs)
        out.insert({thumb->positionX(), thumb->positionY()});
    return out;
}

const std::set<std::pair<float, float>> kSlots = [] {
    std::set<std::pair<float, float>> out;
    for (int k = 0; k < 10; ++k)
        out.insert({120.0f, 60.0f + 122.0f * static_cast<float>(k)});
    return out;
}();

// Over one cycle the pair moves 1214 down in T s, then 1214 down in 5 s;
// each shelf changes its order only while it is off the screen.
TEST_F(EatingFoodTest, ConveyorRunsTwoLegsPerCycleByWorldAndReshufflesOffScreen) {
    const double legByWorld[] = {9, 7, 5, 3};
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE(world);
        EatingFood_PlayArea* game = openFeeding(world);
        ASSERT_NE(game, nullptr);
        const double go = startFeedingRound(*game);
        const double leg = legByWorld[world - 1];
        // At Go both shelves were reshuffled in place, before they move.
        EXPECT_EQ(slotsOf(game->shelf1Thumbs), kSlots);
        EXPECT_EQ(slotsOf(game->shelf2Thumbs), kSlots);

        auto expectShelvesAt = [&](double t, float shelf1Y) {
            runUntil(go + t);
            EXPECT_NEAR(game->shelf1->positionY(), shelf1Y, 0.5) << "at Go + " << t;
            const float shelf2Y = shelf1Y > 0 ? shelf1Y - 1214 : shelf1Y + 1214;
            EXPECT_NEAR(game->shelf2->positionY(), shelf2Y, 0.5) << "at Go + " << t;
        };
        expectShelvesAt(leg / 2, -607);
        expectShelvesAt(leg - 2 * kFrame, static_cast<float>(-1214 * (leg - 2 * kFrame) / leg));
        expectShelvesAt(leg + 2.5, 607);
        expectShelvesAt(leg + 5 + leg / 2, -607);

        // A second cycle, frame by frame: an order changes only off screen.
        std::array<Point, 10> before1{}, before2{};
        for (int i = 0; i < 10; ++i) {
            before1[static_cast<std::size_t>(i)] = game->shelf1Thumbs[static_cast<std::size_t>(i)]->position();
            before2[static_cast<std::size_t>(i)] = game->shelf2Thumbs[static_cast<std::size_t>(i)]->position();
        }
        int changes = 0;
        const double end = now() + leg + 5;
        while (now() < end) {
            step();
            for (int shelf = 1; shelf <= 2; ++shelf) {
                auto& before = shelf == 1 ? before1 : before2;
                const auto& thumbs = shelf == 1 ? game->shelf1Thumbs : game->shelf2Thumbs;
                const float y = (shelf == 1 ? game->shelf1 : game->shelf2)->positionY();
                bool changed = false;
                for (std::size_t i = 0; i < 10; ++i)
                    if (thumbs[i]->position() != before[i]) {
                        changed = true;
                        before[i] = thumbs[i]->position();
                    }
                if (!changed) continue;
                ++changes;
                // The lowest thumb's box starts 5 above the shelf, the highest ends 1213 above it.
                EXPECT_TRUE(y + 5 > 1024 || y + 1213 < 0) << "shelf " << shelf << " changed at y " << y;
                EXPECT_EQ(slotsOf(thumbs), kSlots);
            }
        }
        EXPECT_EQ(changes, 2) << "each shelf wraps once a cycle";
    }
}

TEST_F(EatingFoodTest, OnlyTheWishedFoodIsTakenFromEitherShelf) {
    EatingFood_PlayArea* game = openFeeding();
    ASSERT_NE(game, nullptr);
    // The tutorial: still shelves in index order, the biscuit wished.
    EXPECT_EQ(game->wish, 2);
    EXPECT_EQ(thumbOnScreen(*game, 1, 2), Point(120, 304));
    EXPECT_EQ(rigtest::imageOf(game->bubbleFood), "EG_Food3_Thumb.png");
    clearEvents();
    tap(thumbOnScreen(*game, 1, 0)); // the apple
    step();
    EXPECT_EQ(effects(), std::vector<std::string>{"Refuse_Action.m4a"});
    EXPECT_GT(game->shelf1Thumbs[0]->numberOfRunningActions(), 0u) << "the refused thumb pops";
    EXPECT_FALSE(game->plateBusy);
    EXPECT_FALSE(game->plateFood->isVisible());
    EXPECT_EQ(game->wish, 2);

    clearEvents();
    tap(thumbOnScreen(*game, 1, 2));
    step();
    EXPECT_EQ(effects(), std::vector<std::string>{"EG_Food3.m4a"});
    EXPECT_TRUE(game->plateBusy);
    EXPECT_TRUE(game->plateFood->isVisible());
    EXPECT_EQ(game->plateFood->position(), Point(434, 80));
    EXPECT_EQ(rigtest::imageOf(game->plateFood), "EG_Food3_1_Anim.png");
    // The hint now shows the drag from the plate.
    EXPECT_EQ(game->handHint->numberOfRunningActions(), 1u);

    // While the plate is busy the shelves take no tap: no pop, no sound.
    clearEvents();
    game->shelf1Thumbs[0]->stopAllActions();
    tap(thumbOnScreen(*game, 1, 0));
    step();
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(game->shelf1Thumbs[0]->numberOfRunningActions(), 0u);

    // In play the wished food is taken from the second shelf, then from the first.
    feedPlateFood(*game);
    ASSERT_TRUE(stepUntil([&] { return effectCount("Go.m4a") > 0; }, 10));
    for (int shelf : {2, 1}) {
        SCOPED_TRACE(shelf);
        ASSERT_FALSE(game->plateBusy);
        clearEvents();
        ASSERT_TRUE(tapWished(*game, shelf));
        EXPECT_EQ(effectCount("EG_Food" + std::to_string(game->wish + 1) + ".m4a"), 1);
        EXPECT_TRUE(game->plateBusy);
        ASSERT_GT(feedPlateFood(*game), 0);
        ASSERT_TRUE(stepUntil([&] { return !game->plateBusy; }, 5));
    }
}

// The score rises as the food reaches the mouth; the praise comes with the
// next wish; the tutorial's meal scores nothing.
TEST_F(EatingFoodTest, TenPointsAtTheMouthAndPraiseWithTheNextWish) {
    EatingFood_PlayArea* game = openFeeding();
    ASSERT_NE(game, nullptr);
    startFeedingRound(*game);
    EXPECT_EQ(game->score, 0);
    ASSERT_TRUE(tapWished(*game, 1));
    Point p = eatingtest::kPlateFoodGrab;
    touchBegin(p);
    while (game->plateFoodHeld) {
        EXPECT_EQ(game->score, 0);
        step();
        p.y += 20;
        touchMove(p);
    }
    EXPECT_EQ(game->score, 10);
    EXPECT_EQ(game->scoreLabel->string(), "10");
    EXPECT_FALSE(game->plateFood->isVisible());
    step();
    touchEnd(p);
    clearEvents();
    ASSERT_TRUE(stepUntil([&] { return effectCount("IdeaPopup.m4a") > 0; }, 4));
    const auto played = effects();
    const auto praise = std::find_if(played.begin(), played.end(), [](const std::string& file) {
        return std::find(kPraiseLines.begin(), kPraiseLines.end(), file) != kPraiseLines.end();
    });
    EXPECT_NE(praise, played.end()) << "a praise line with the wish";
    EXPECT_EQ(game->score, 10);
}

// A meal is one chew per eating frame of the food, four chew frames a chew;
// the food's own frames run alongside at the world's food frame delay.
TEST_F(EatingFoodTest, MealLengthsFollowTheFoodAndTheWorld) {
    struct Case {
        int world;
        int food;
        double foodFrameSeconds;
        double mealSeconds;
        bool drinks;
    };
    const Case cases[] = {
        {1, 5, 0.4, 3.2, true},                             // lemon juice, eight frames: the longest meal
        {2, 3, 0.32, 2.24, false},                          // burger, seven
        {3, 0, 0.266, 1.56, false}, {4, 4, 0.2, 1.4, true}, // ice cream
        {4, 9, 0.2, 1.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " food " << c.food);
        EatingFood_PlayArea* game = openFeeding(c.world);
        ASSERT_NE(game, nullptr);
        startFeedingRound(*game);
        game->wish = c.food;
        ASSERT_TRUE(tapWished(*game, 1));
        clearEvents();
        const double arrived = feedPlateFood(*game);
        ASSERT_GT(arrived, 0);
        EXPECT_EQ(effectCount(c.drinks ? "Drink.m4a" : "Bite.m4a"), 1);
        ASSERT_NE(game->eatingAnimation.get(), nullptr);
        EXPECT_FLOAT_EQ(game->eatingAnimation->delayPerFrame(), static_cast<float>(c.foodFrameSeconds));
        EXPECT_EQ(game->eatingAnimation->frames().size(), static_cast<std::size_t>(game->foodFrames[c.food]));
        // The eating pose: no eye follow and no rest pose until the meal ends.
        EXPECT_EQ(game->eyeFollowEnabled, 0);
        EXPECT_FALSE(game->isScheduled(&EatingFood_PlayArea::NormalExpression));
        step(3);
        const std::string lips = rigtest::imageOf(game->lips);
        EXPECT_EQ(lips.find(c.drinks ? "EG_Char1_Lips_18.png" : "_Eating.png") != std::string::npos, true) << lips;

        ASSERT_TRUE(stepUntil([&] { return effectCount("IdeaPopup.m4a") > 0; }, 5));
        EXPECT_NEAR(now() - arrived, c.mealSeconds, 1.5 * kFrame);
        // The meal's end calls the rest pose and eye follow back at once.
        EXPECT_EQ(game->eyeFollowEnabled, 1);
        EXPECT_TRUE(game->isScheduled(&EatingFood_PlayArea::NormalExpression));
        EXPECT_EQ(rigtest::imageOf(game->eatingFood), "EG_Food" + std::to_string(c.food + 1) + "_" +
                                                          std::to_string(game->foodFrames[c.food]) + "_Anim.png");
    }
}

// The tutorial: its meal scores nothing, takes the touch away until Go, and
// starts the countdown, whose first step cuts the chewing sound.
TEST_F(EatingFoodTest, TutorialMealStartsTheCountdownAndGoStartsPlay) {
    EatingFood_PlayArea* game = openFeeding();
    ASSERT_NE(game, nullptr);
    const double arrived = playFeedingTutorial(*game);
    ASSERT_GT(arrived, 0);
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_EQ(game->handHint->position(), DesignSpace::parkingPoint);
    EXPECT_FALSE(game->handHint->isVisible());
    EXPECT_EQ(game->handHint->scaleX(), 0.0f);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(audio->playingLoopedEffects().size(), 1u) << "the chewing sound";

    ASSERT_TRUE(stepUntil([&] { return effectCount("Three_3.m4a") > 0; }, 5));
    // 2.4 s of meal, then the countdown one second later.
    EXPECT_NEAR(now() - arrived, 3.4, 1.5 * kFrame);
    EXPECT_TRUE(audio->playingLoopedEffects().empty());
    EXPECT_GE(particleCount(*game, "Eating_Food.plist"), 5) << "crumbs every 0.4 s of the meal";
    EXPECT_TRUE(game->plateBusy) << "until the first wish of play";
    EXPECT_FALSE(game->isScheduled(&EatingFood_PlayArea::Eating_Particals));

    ASSERT_TRUE(stepUntil([&] { return effectCount("Go.m4a") > 0; }, 4));
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_FALSE(game->plateBusy);
    EXPECT_EQ(effectCount("IdeaPopup.m4a"), 1);
    EXPECT_EQ(game->shelf1->numberOfRunningActions(), 1u);
    EXPECT_EQ(game->shelf2->numberOfRunningActions(), 1u);
}

// A cancelled touch ends the drag: the food slides back onto the plate and the
// next touch does not carry it off. Grabbed again on its way back, the food
// stays under the finger and, let go, lands on the plate.
TEST_F(EatingFoodTest, CancelledTouchDropsTheHeldFoodBack) {
    EatingFood_PlayArea* game = openFeeding();
    ASSERT_NE(game, nullptr);
    startFeedingRound(*game);
    ASSERT_TRUE(tapWished(*game, 1));
    touchBegin(eatingtest::kPlateFoodGrab);
    step();
    touchMove({500, 250});
    ASSERT_TRUE(game->plateFoodHeld);
    step();
    cancelTouch({500, 250});
    EXPECT_FALSE(game->plateFoodHeld);
    wait(0.35);
    EXPECT_EQ(game->plateFood->position(), Point(434, 80));
    touchBegin({650, 600});
    step();
    touchMove({434, 420});
    EXPECT_EQ(game->plateFood->position(), Point(434, 80));
    touchEnd({434, 420});

    touchBegin(eatingtest::kPlateFoodGrab);
    step();
    touchMove({434, 230});
    step();
    touchEnd({434, 230});
    step(3);
    const Point onItsWay = game->plateFood->position();
    touchBegin(onItsWay + Point(0, 40));
    ASSERT_TRUE(game->plateFoodHeld);
    step();
    touchMove({440, 200});
    step(4);
    EXPECT_EQ(game->plateFood->position(), Point(440, 200));
    touchEnd({440, 200});
    wait(0.35);
    EXPECT_EQ(game->plateFood->position(), Point(434, 80));
    // Grabbed again, it still goes in.
    EXPECT_GT(feedPlateFood(*game), 0);
}

// A meal under way at time-up ends as written with a new wish, but one that
// ends after the result only stops its crumbs.
TEST_F(EatingFoodTest, AMealEndingUnderTheResultMakesNoWish) {
    struct Case {
        const char* what;
        int food;
        double feedAt; // after Go; time-up comes at 61 s, the result at 64 s
        bool wishAfter;
    };
    const Case cases[] = {
        {"biscuit, ends before the result", 2, 60.5, true},
        {"lemon juice, ends after it", 5, 60.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EatingFood_PlayArea* game = openFeeding();
        ASSERT_NE(game, nullptr);
        const double go = startFeedingRound(*game);
        game->wish = c.food;
        // The food waits on the plate until it is fed.
        ASSERT_TRUE(stepUntil([&] { return now() >= go + 44; }, 50));
        ASSERT_TRUE(tapWished(*game, 0));
        ASSERT_TRUE(stepUntil([&] { return now() >= go + c.feedAt - 0.2; }, 20));
        clearEvents();
        ASSERT_GT(feedPlateFood(*game), 0);
        ASSERT_TRUE(stepUntil([&] { return now() >= go + 65; }, 6));
        ASSERT_TRUE(game->isGameOverDone());
        EXPECT_EQ(effectCount("IdeaPopup.m4a"), c.wishAfter ? 1 : 0);
        // Under the result: no wish, no conveyor sound, no praise, and
        // nothing loops; the crumbs have stopped.
        const long result = indexOf("store flush");
        ASSERT_GE(result, 0);
        const auto all = lines();
        for (std::size_t i = static_cast<std::size_t>(result); i < all.size(); ++i) {
            const std::string file = effectFile(all[i]);
            EXPECT_NE(file, "IdeaPopup.m4a");
            EXPECT_NE(file, "SidePannelMoving.m4a");
            EXPECT_EQ(std::find(kPraiseLines.begin(), kPraiseLines.end(), file), kPraiseLines.end()) << file;
        }
        EXPECT_TRUE(audio->playingLoopedEffects().empty());
        EXPECT_FALSE(game->isScheduled(&EatingFood_PlayArea::Eating_Particals));
        EXPECT_EQ(game->plateBusy, !c.wishAfter);
    }
}

} // namespace
