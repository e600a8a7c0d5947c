// The throw engine: which sides throw, the interval, the slot choice, the
// end of a flight and the end of the round.

#include "SportsTestSupport.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/Sprite.h"

using engine::Point;
using sportstest::SportsSceneTest;

namespace {

// The left throw is a member of each sport's own class, so the layer is cast by what sport()
// reports. A static_cast checks nothing at run time: sport() and the class of the scene must
// agree, and a new sport needs its own case here.
void throwLeft(SportsPlayArea* layer) {
    switch (layer->sport()) {
    case Sport::BasketBall:
        static_cast<BasketBall_PlayArea*>(layer)->Throw_BasketBall_and_Bomb_Left();
        break;
    case Sport::FootBall:
        static_cast<FootBall_PlayArea*>(layer)->Throw_FootBall_and_Bomb_Left();
        break;
    case Sport::Rugby:
        static_cast<Rugby_PlayArea*>(layer)->Throw_Rugby_and_Bomb_Left();
        break;
    case Sport::Tennis:
        static_cast<Tennis_PlayArea*>(layer)->Throw_Tennis_and_Bomb_Left();
        break;
    }
}

// Counts the slots whose flag is exactly 1. A scored ball on its goal flight is not counted,
// because its flag is already 0.
int flyingCount(const SportsSide& side) {
    return static_cast<int>(std::count(side.inFlight.begin(), side.inFlight.end(), 1));
}

} // namespace

// The tests feed the scene exact random draws, so the order and number of draws matter as much as
// their values. One launch takes four: the bomb wish, the slot, then two for the flight.
class SportsThrowTest : public SportsSceneTest {};

TEST_F(SportsThrowTest, WorldOneThrowsFromTheLeftOnly) {
    for (int world : {1, 2}) {
        SCOPED_TRACE(world);
        open(Sport::Rugby, world);
        startPlay(0.0, 0.0);
        // With r = 0 the interval is 1.0 s, so 40 launches are more than six seconds can use, even
        // when both sides take from the same script in world 2. Successive slots differ, so a
        // launch does not meet one that is still busy.
        for (int k = 0; k < 40; ++k)
            scriptLaunch(k % 24);

        int rightSeen = 0;
        int leftSeen = 0;
        // Flights end after 2.5 s, so the highest count over all frames is kept; a look at the
        // last frame alone could miss an earlier throw from the right.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            frames(1);
            rightSeen = std::max(rightSeen, flyingCount(layer->side(Side::Right)));
            leftSeen = std::max(leftSeen, flyingCount(layer->side(Side::Left)));
        }
        EXPECT_GT(leftSeen, 0);
        EXPECT_TRUE(layer->isScheduled(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Left));
        EXPECT_EQ(layer->isScheduled(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Right), world > 1);
        if (world == 1)
            EXPECT_EQ(rightSeen, 0);
        else
            EXPECT_GT(rightSeen, 0);
        // Unused launches are still queued, and startPlay expects an empty queue. The fixture's
        // pointer and the engine's source must be the same object, or later pushes would not reach
        // the scene.
        random = std::make_shared<engine::ScriptedRandomSource>();
        engine::setRandomSource(random);
    }
}

TEST_F(SportsThrowTest, TheIntervalIsDrawnOnceAndKeptForTheRound) {
    // World 1: between 1.0 and 1.5 s; r = 0.25 gives 1.125 s.
    open(Sport::Rugby, 1);
    startPlay(0.25);
    const int launches = 8;
    for (int k = 0; k < launches; ++k)
        scriptLaunch(k);

    std::vector<int> launchFrames;
    for (int frame = 1; frame <= 12 * 60 && static_cast<int>(launchFrames.size()) < launches; ++frame) {
        frames(1);
        int next = static_cast<int>(launchFrames.size());
        // Launch k was scripted for slot k, so the number of launches seen so far is also the next
        // slot to watch. A flag stays set for 2.5 s, so a look at each frame cannot miss it.
        if (layer->side(Side::Left).inFlight[static_cast<std::size_t>(next)]) launchFrames.push_back(frame);
    }
    ASSERT_EQ(static_cast<int>(launchFrames.size()), launches);
    // The first throw comes one interval after Go, then one every interval.
    EXPECT_NEAR(launchFrames[0] / 60.0, 1.125, 1.0 / 60.0 + 1e-9);
    // Each throw is measured from the first one, so rounding to frames does not add up: throw 7 is
    // due 7 * 1.125 = 7.875 s later, within one frame.
    for (int k = 1; k < launches; ++k)
        EXPECT_NEAR((launchFrames[static_cast<std::size_t>(k)] - launchFrames[0]) / 60.0, 1.125 * k, 1.0 / 60.0 + 1e-9)
            << "throw " << k;
}

TEST_F(SportsThrowTest, SlotChoiceFollowsTheWorldsBombOdds) {
    struct Case {
        int world;
        std::vector<int> busyBombs;
        std::vector<uint32_t> draws; // c - 1, then the plain slot draw when no bomb is wanted
        int slot;
        float intervalMax;
    };
    // World 2 turns at c = 35: draw 35 gives c = 36 and a bomb, draw 34 gives c = 35 and the plain
    // draw 5. World 4 turns at c = 25 in the same way.
    const Case cases[] = {
        {1, {}, {40}, 7, 1.5f},                                       // c = 41 > 40: a bomb, the first free bomb slot
        {1, {7}, {40}, 15, 1.5f},    {1, {7, 15, 23}, {40}, 0, 1.5f}, // every bomb slot in flight: slot 0, a ball
        {1, {}, {39, 23}, 23, 1.5f}, // c = 40: the plain draw, which can give a bomb slot too
        {2, {}, {35}, 7, 1.7f},      {2, {}, {34, 5}, 5, 1.7f},       {3, {}, {30}, 7, 1.5f},
        {4, {}, {25}, 7, 1.3f},      {4, {}, {24, 30}, 6, 1.3f}, // 30 % 24
        {7, {}, {25}, 7, 1.3f},                                  // any other world plays as world 4
    };
    open(Sport::Rugby, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " draw " << c.draws.front());
        // The world changes under a scene that stays open, so the odds and the interval range must
        // be read anew at each call.
        Char_Selection_Global = c.world;
        SportsSide& left = layer->side(Side::Left);
        left.inFlight.fill(0);
        for (int bomb : c.busyBombs)
            left.inFlight[static_cast<std::size_t>(bomb)] = 1;
        for (uint32_t draw : c.draws)
            random->push(draw);

        EXPECT_EQ(layer->Complexity_Calculator(1), c.slot);
        // An empty queue shows that a wanted bomb costs one draw and a plain choice two.
        EXPECT_EQ(random->pending(), 0u);
        for (Side s : {Side::Left, Side::Right}) {
            EXPECT_FLOAT_EQ(layer->side(s).throwIntervalMin, 1.0f);
            EXPECT_FLOAT_EQ(layer->side(s).throwIntervalMax, c.intervalMax);
        }
    }
}

TEST_F(SportsThrowTest, AFlightEndsWithItsReset2Point5SecondsAfterTheLaunch) {
    struct Case {
        Sport sport;
        bool hiddenAfter;
    };
    for (const Case& c : {Case{Sport::Rugby, true}, Case{Sport::Tennis, false}}) {
        SCOPED_TRACE(static_cast<int>(c.sport));
        open(c.sport, 1);
        scriptLaunch(5);
        throwLeft(layer);
        engine::Sprite* sprite = layer->side(Side::Left).slots[5];
        EXPECT_EQ(layer->side(Side::Left).inFlight[5], 1);
        EXPECT_TRUE(sprite->isVisible());

        // 2.5 s is 150 frames: the slot is still in flight after 149 and free after one more.
        frames(149);
        EXPECT_EQ(layer->side(Side::Left).inFlight[5], 1);
        frames(1);
        EXPECT_EQ(layer->side(Side::Left).inFlight[5], 0);
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
        // Tennis leaves the sprite visible; its scale of 0 is what keeps it from being seen.
        EXPECT_EQ(sprite->isVisible(), !c.hiddenAfter);
        Point start = layer->sportRow().side(Side::Left).startPoint;
        EXPECT_NEAR(sprite->position().x, start.x, 1e-3);
        EXPECT_NEAR(sprite->position().y, start.y, 1e-3);
        EXPECT_FLOAT_EQ(sprite->scale(), 0.0f);
    }
}

TEST_F(SportsThrowTest, ThrowsSkipSlotsThatAreStillBusy) {
    // Tennis: a scored ball still on its goal flight keeps its slot busy,
    // though its flag is clear and its sprite visible.
    open(Sport::Tennis, 2);
    Tennis_PlayArea* tennis = static_cast<Tennis_PlayArea*>(layer);
    engine::Sprite* scored = layer->side(Side::Left).slots[3];
    // A running action with the flag at 0 stands in for the goal flight, so the throw has to look
    // at more than the flag.
    scored->runAction(engine::DelayTime::create(1.0f));
    random->push(0);
    random->push(3); // busy: chosen again
    scriptLaunch(4);
    tennis->Throw_Tennis_and_Bomb_Left();
    EXPECT_EQ(layer->side(Side::Left).inFlight[3], 0);
    EXPECT_EQ(layer->side(Side::Left).inFlight[4], 1);
    EXPECT_EQ(random->pending(), 0u);

    // Every slot busy: the throw gives up after 1,000 choices.
    layer->side(Side::Left).inFlight.fill(1);
    random->setFallback(0);
    std::size_t drawsBefore = random->drawCount();
    tennis->Throw_Tennis_and_Bomb_Left();
    // Each choice takes two draws, and a throw that gives up never reaches the two flight draws.
    // The sound count below stays at 1, from the earlier throw.
    EXPECT_EQ(random->drawCount() - drawsBefore, 2u * SportsPlayArea::kMaxSlotChoices);
    EXPECT_EQ(logs.countContaining("this throw is skipped"), 1u);
    EXPECT_EQ(effectCount("Tennis_Machine Ball_Throw.m4a"), 1u);
}

TEST_F(SportsThrowTest, NoThrowStartsAfterTimeUp) {
    open(Sport::Rugby, 1);
    startPlay(0.0);
    // One throw a second uses about 60 launches, so some stay queued and a late throw would show
    // as a drop in the pending count.
    for (int k = 0; k < 70; ++k)
        scriptLaunch(k % 24);

    advance(60.0);
    EXPECT_TRUE(layer->isScheduled(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Left));
    frames(60); // the tick 61 s after Go finds no second left
    EXPECT_FALSE(layer->isScheduled(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Left));
    EXPECT_FALSE(layer->isScheduled(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Right));
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_GT(flyingCount(layer->side(Side::Left)), 0); // the last throws fly on

    std::size_t pending = random->pending();
    advance(2.5);
    EXPECT_EQ(flyingCount(layer->side(Side::Left)), 0);
    frames(20);
    EXPECT_EQ(flyingCount(layer->side(Side::Left)), 0);
    EXPECT_EQ(random->pending(), pending);
}
