// The sports touch rule: throwers' boxes, hits in slot order, the score's
// floor, praise, scored balls, the StarterBall and the Rugby cat.

#include "SportsTestSupport.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

using engine::Point;
using sportstest::SportsSceneTest;

namespace {

// Clear of the throwers, the StarterBall's landing point and the buttons.
constexpr Point kOpenField{384, 300};

} // namespace

// Items are put in the air by hand and no test here runs the countdown to Go, so no throw disturbs
// the scores or the sounds.
class SportsTouchTest : public SportsSceneTest {
protected:
    void SetUp() override {
        SportsSceneTest::SetUp();
        open(Sport::Rugby, 1);
    }
};

TEST_F(SportsTouchTest, AThrowersBoxTakesTheTapEvenWhenHidden) {
    // Rugby's Right thrower is hidden and blocks all the same.
    for (Side s : {Side::Left, Side::Right}) {
        Point thrower = layer->side(s).thrower->position();
        placeFlying(s, 2, thrower);
        tap(thrower);
        // The flag is still set, so the tap ended at the thrower's box before any item was tested.
        EXPECT_EQ(layer->side(s).inFlight[2], 1);
    }
    EXPECT_EQ(layer->score, 0);
    EXPECT_EQ(effectCount("Rugby_Throw.m4a"), 0u);
    // The ripple still plays where the finger was.
    EXPECT_EQ(layer->rippleSprite->position(), layer->side(Side::Right).thrower->position());

    placeFlying(Side::Left, 3, kOpenField);
    tap(kOpenField);
    EXPECT_EQ(layer->score, 10);
}

TEST_F(SportsTouchTest, OneRippleHitsEveryItemUnderItInSlotOrder) {
    // Items are listed in the order they are placed, which in two cases differs from the order
    // they must be hit in.
    struct Case {
        std::vector<std::pair<Side, int>> items;
        int scoreAfter;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        // Ball 3 then bomb 7: 40, 50, 45; no praise at 50.
        {{{Side::Left, 3}, {Side::Left, 7}}, 45, {"Rugby_Throw.m4a", "BombBlast.m4a", "Refuse_Action.m4a"}},
        // Bomb 7 then ball 9: 40, 35, 45, and praise at 45.
        {{{Side::Left, 9}, {Side::Left, 7}}, 45, {"BombBlast.m4a", "Refuse_Action.m4a", "Rugby_Throw.m4a", "praise"}},
        // The Left side before the Right.
        {{{Side::Right, 1}, {Side::Left, 15}}, 45, {"BombBlast.m4a", "Refuse_Action.m4a", "Rugby_Throw.m4a", "praise"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.front().second);
        for (SportsSide& side : layer->sides)
            side.inFlight.fill(0);
        // From 40 the order decides the praise: ball first passes through 50, bomb first drops to
        // 35 so that the ball lands on 45, a multiple of 15.
        layer->score = 40;
        for (auto [s, slot] : c.items)
            placeFlying(s, slot, kOpenField);
        events.clear();

        tap(kOpenField);

        EXPECT_EQ(layer->score, c.scoreAfter);
        EXPECT_EQ(layer->scoreLabel->string(), std::to_string(c.scoreAfter));
        std::vector<std::string> heard;
        for (const std::string& file : effects()) {
            // Any of the first 14 praise lines may be played, so each is folded into one word
            // before the lists are compared.
            bool praise = std::find(kPraiseLines.begin(), kPraiseLines.begin() + 14, file) != kPraiseLines.begin() + 14;
            heard.push_back(praise ? "praise" : file);
        }
        EXPECT_EQ(heard, c.sounds);
        for (auto [s, slot] : c.items)
            EXPECT_EQ(layer->side(s).inFlight[static_cast<std::size_t>(slot)], 0);
    }
}

TEST_F(SportsTouchTest, ABombTakesFivePointsButNeverGoesBelowZero) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {12, 7}};
    for (auto [before, after] : cases) {
        SCOPED_TRACE(before);
        layer->score = before;
        // The same bomb serves every case: a hit hides it and sends it home, and placing it again
        // restores its flag, position and scale.
        placeFlying(Side::Left, 23, kOpenField);
        tap(kOpenField);
        EXPECT_EQ(layer->score, after);
        engine::Sprite* bomb = layer->side(Side::Left).slots[23];
        EXPECT_FALSE(bomb->isVisible());
        EXPECT_EQ(bomb->position(), layer->sportRow().side(Side::Left).startPoint);
        EXPECT_TRUE(layer->side(Side::Left).blast->isVisible());
    }
    // Several cases end at 0, a multiple of both 15 and 20, yet stay silent: praise belongs to
    // ball hits, not to the score alone.
    EXPECT_EQ(praiseCount(), 0u);
}

TEST_F(SportsTouchTest, PraiseFollowsBallHitsOnMultiplesOfTwentyOrFifteen) {
    // The first number is the score before the hit: 5 becomes 15 and is praised, 40 becomes 50 and
    // is not. 50 becomes 60, a multiple of both, and still gets one praise line.
    const std::pair<int, bool> cases[] = {{5, true},  {10, true}, {20, true},  {30, true},  {35, true},
                                          {50, true}, {0, false}, {40, false}, {60, false}, {100, false}};
    for (auto [before, praised] : cases) {
        SCOPED_TRACE(before + 10);
        layer->score = before;
        // Sounds pile up over the cases, so the count is compared with the one just before the
        // tap.
        std::size_t praiseBefore = praiseCount();
        placeFlying(Side::Left, 2, kOpenField);
        tap(kOpenField);
        EXPECT_EQ(layer->score, before + 10);
        EXPECT_EQ(praiseCount() - praiseBefore, praised ? 1u : 0u);
    }
}

TEST_F(SportsTouchTest, AScoredBallCannotBeHitAgainOnItsWayToTheGoal) {
    placeFlying(Side::Left, 4, kOpenField);
    tap(kOpenField);
    EXPECT_EQ(layer->score, 10);
    engine::Sprite* ball = layer->side(Side::Left).slots[4];
    // The hit clears the flag but leaves the ball visible and moving, so being on screen does not
    // make an item hittable.
    EXPECT_TRUE(ball->isVisible());
    EXPECT_GT(ball->numberOfRunningActions(), 0u);

    // Six frames move the ball along its goal flight; the second tap aims at where it is now, so a
    // plain miss cannot explain the unchanged score.
    frames(6);
    tap(ball->position());
    EXPECT_EQ(layer->score, 10);
    EXPECT_EQ(effectCount("Rugby_Throw.m4a"), 1u);

    // Rugby's goal flight: over the posts, behind them (z 1), hidden at its start point.
    advance(1.6);
    EXPECT_FALSE(ball->isVisible());
    EXPECT_EQ(ball->zOrder(), 1);
    EXPECT_EQ(ball->numberOfRunningActions(), 0u);
}

TEST_F(SportsTouchTest, TheStarterBallIsTappedOnceEvenInMidFlight) {
    // The other tests that start play wait 2.0 s for the landing; this tap comes earlier on
    // purpose.
    advance(0.9); // still on its way to the landing point
    Point inFlight = layer->starterBall->position();
    EXPECT_NE(inFlight, layer->sportRow().starterLanding);
    tap(inFlight);
    EXPECT_EQ(layer->starterTapped, 1);
    EXPECT_TRUE(layer->isScheduled(&PlayArea::Count_Down_Action));
    EXPECT_FALSE(layer->handHint->isVisible());
    EXPECT_EQ(layer->handHint->position(), Point(10000, 10000));
    EXPECT_EQ(effectCount("Rugby_Throw.m4a"), 1u);

    frames(2);
    // The StarterBall is tapped again where it now is. No second throw sound and a score of 0 show
    // that it counts once and gives no points.
    tap(layer->starterBall->position());
    EXPECT_EQ(effectCount("Rugby_Throw.m4a"), 1u);
    EXPECT_EQ(layer->score, 0);
    // The countdown's first call, one second after the tap, plays the three.
    advance(1.0);
    EXPECT_EQ(effectCount("Three_3.m4a"), 1u);
}

TEST_F(SportsTouchTest, TheCatMeowsAtEveryTapOnItEvenWithAHit) {
    Point cat = layer->catFace->position();
    tap(cat);
    EXPECT_EQ(effectCount("Meow.m4a"), 1u);

    // The ball lies over the cat, so one tap must serve both: a hit does not use up the touch as a
    // thrower's box does.
    placeFlying(Side::Left, 1, cat);
    tap(cat);
    EXPECT_EQ(layer->score, 10);
    EXPECT_EQ(effectCount("Meow.m4a"), 2u);
    // The meow comes after the hit's sounds.
    EXPECT_EQ(effects().back(), "Meow.m4a");

    tap(kOpenField);
    EXPECT_EQ(effectCount("Meow.m4a"), 2u);
}
