// Move, jump, scale, rotate, fade, tint and the instants: where each lands and
// how position actions add up.
#include "engine/EngineFixture.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EngineFixture;

// Gives every test a running scene with one plain node in it, so actions started with runAction
// move forward as step and advance run the scene.
class IntervalActionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = startScene();
        node = Node::create();
        layer->addChild(node);
    }
    Layer* layer = nullptr;
    Node* node = nullptr; // owned by the layer
};

// Compares axis by axis with a tolerance of 1e-3, as positions added up frame by frame carry float
// rounding. The text in where names the case when a check fails.
void expectPoint(Point actual, Point expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << where;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << where;
}

// --- Position actions add up -------------------------------------------------------

struct PositionCase {
    const char* name;
    Point start;
    // A factory and not a list of actions, because the table below is built before any test runs.
    // The actions come into being only when their case is played.
    std::function<std::vector<Action*>()> actions;  // each run on the node, in order
    // Frame counts must not go down within a case, since the test steps by the difference between
    // neighbours. Sixty frames make one second.
    std::vector<std::pair<int, Point>> checkpoints; // (frames since run, position)
};

const PositionCase kPositionCases[] = {
    {"move by",
     {10, 20},
     [] {
         // Half of (100, -40) after 30 frames gives (10 + 50, 20 - 20) = (60, 0). The checkpoint
         // at 90 frames shows that nothing moves once the action is over.
         return std::vector<Action*>{MoveBy::create(1, {100, -40})};
     },
     {{30, {60, 0}}, {60, {110, -20}}, {90, {110, -20}}}},
    {"move to takes its distance at start",
     {20, 10},
     [] {
         // The distance is (100, 50) - (20, 10) = (80, 40), so half way the node is at (20 + 40,
         // 10 + 20) = (60, 30).
         return std::vector<Action*>{MoveTo::create(1, {100, 50})};
     },
     {{30, {60, 30}}, {60, {100, 50}}}},
    {"two moves on one node add up",
     {0, 0},
     [] {
         // After 30 frames the short move is over with its full 60 on y while the long one has
         // done half of its 100 on x. The end of one must not disturb the other.
         return std::vector<Action*>{MoveBy::create(1, {100, 0}), MoveBy::create(0.5f, {0, 60})};
     },
     {{30, {50, 60}}, {60, {100, 60}}}},
    {"move to plus move by in a spawn",
     {0, 0},
     [] {
         // The move to has no distance to cover on y, and it must leave the 50 that the other
         // member adds there instead of holding y at 0.
         return std::vector<Action*>{Spawn::create({MoveTo::create(1, {100, 0}), MoveBy::create(1, {0, 50})})};
     },
     {{60, {100, 50}}}},
    {"move plus jump slides and hops",
     {0, 0},
     [] {
         // The jump has no offset of its own, so x comes from the move alone: 120 / 4 = 30 after
         // 15 frames. Two hops in 60 frames land at frames 30 and 60.
         return std::vector<Action*>{Spawn::create({MoveBy::create(1, {120, 0}), JumpBy::create(1, {0, 0}, 50, 2)})};
     },
     // A quarter in, the first of two hops is at its top.
     {{15, {30, 50}}, {30, {60, 0}}, {45, {90, 50}}, {60, {120, 0}}}},
};

TEST_F(IntervalActionsTest, PositionActionsAddUp) {
    for (const PositionCase& c : kPositionCases) {
        // The cases share one node, so anything still running from the case before would add to
        // this one's position.
        node->stopAllActions();
        node->setPosition(c.start);
        for (Action* a : c.actions())
            node->runAction(a);
        int stepped = 0;
        for (auto [frames, expected] : c.checkpoints) {
            // Checkpoints count from the start of the case: 30, 60 and 90 become three steps of 30
            // frames.
            step(frames - stepped);
            stepped = frames;
            expectPoint(node->position(), expected, std::string(c.name) + " after " + std::to_string(frames));
        }
    }
}

// Compares with exact equality, not a tolerance. With fractions like these, adding a rounded
// distance to the start could miss the target by a last digit.
TEST_F(IntervalActionsTest, MoveToLandsExactly) {
    node->setPosition(13.7f, -250.3f);
    node->runAction(MoveTo::create(0.7f, {611.1f, 903.9f}));
    advance(1);
    EXPECT_EQ(node->position(), Point(611.1f, 903.9f));
}

// The loop starts its jump again every 30 frames. A jump that went back to a remembered start
// would pull the node to (100, 100) after the game has moved it; here the next hop must rise from
// the new place, 250 + 40 = 290.
TEST_F(IntervalActionsTest, JumpLoopHopsWhereverTheNodeIsMoved) {
    node->setPosition(100, 100);
    node->runAction(RepeatForever::create(JumpBy::create(0.5f, {0, 0}, 40, 1)));
    step(15);
    expectPoint(node->position(), {100, 140}, "top of the first hop");
    step(15);
    expectPoint(node->position(), {100, 100}, "landed");
    node->setPosition(300, 250); // the game moves it between hops
    step(15);
    expectPoint(node->position(), {300, 290}, "top of the next hop");
    step(15);
    expectPoint(node->position(), {300, 250}, "landed where it was put");
}

// Direct update() calls on a node outside the scene (the fixture drains the pool).
class ActionMathTest : public EngineFixture {};

// --- Jump offsets ------------------------------------------------------------------

TEST_F(ActionMathTest, JumpOffsetsAtSamplePoints) {
    // JumpBy 1 s by (100, 20), height 30, two hops: offset (dx·t, dy·t + 4·h·f·(1 − f)).
    struct Sample {
        // Progress through the whole jump, from 0 to 1, not through one hop.
        float t;
        Point offset;
    };
    // f is the part of t times the number of hops that lies behind the point. At t = 0.875 that is
    // 1.75, so f = 0.75 and the height is 4·30·0.75·0.25 = 22.5; with 20·0.875 = 17.5 from the
    // line, y is 40.
    const Sample samples[] = {
        {0.0f, {0, 0}},        {0.125f, {12.5f, 25}}, // f = 0.25: 4·30·0.25·0.75 = 22.5
        {0.25f, {25, 35}},     {0.5f, {50, 10}},      // between hops: on the line
        {0.875f, {87.5f, 40}}, {1.0f, {100, 20}},     // f(1) counts as 0: lands exactly
        {0.75f, {75, 45}},     {0.0f, {0, 0}},        // any order: the offset is a function of t
    };
    // The node has no parent and the action is not run by the scene, so these references are what
    // the test relies on to keep both alive.
    RefPtr<Node> node(Node::create());
    node->setPosition(5, 5);
    RefPtr<JumpBy> jump(JumpBy::create(1, {100, 20}, 30, 2));
    jump->startWithTarget(node.get());
    for (const Sample& s : samples) {
        jump->update(s.t);
        expectPoint(node->position(), s.offset + Point(5, 5), "t = " + std::to_string(s.t));
    }

    // The target is a position, not an offset: from x = 5 to 105 half way is 55, and the single
    // hop adds its full 10 to y = 5.
    RefPtr<JumpTo> jumpTo(JumpTo::create(1, {105, 5}, 10, 1));
    jumpTo->startWithTarget(node.get()); // from (5, 5), where the last sample left it
    jumpTo->update(0.5f);
    expectPoint(node->position(), {55, 15}, "jump to: half way, at the top");
    jumpTo->update(1.0f);
    expectPoint(node->position(), {105, 5}, "jump to: landed");
}

// --- Rotation the shorter way ----------------------------------------------------

TEST_F(ActionMathTest, RotateToTurnsTheShorterWay) {
    struct Case {
        float start, target, end; // `end` is the rotation the node ends with
    };
    // The end need not equal the target, only point the same way. 350 to 10 goes on by 20 to 370,
    // while a start beyond a full turn is first brought down: 750 becomes 30 and ends at 60. For
    // an exact half turn the sign of the difference decides, so 0 goes to 180 or to -180 as asked.
    const Case cases[] = {
        {0, 90, 90},      {0, 270, -90},  {350, 10, 370},     {10, 350, -10},  {-350, 10, -350},
        {750, 60, 60},    {10, 190, 190}, {0, 180, 180},      {0, -180, -180}, {-90, 180, -180},
        {400, -400, -40}, {-720, 0, 0},   {90, 90 + 360, 90},
    };
    RefPtr<Node> node(Node::create());
    for (const Case& c : cases) {
        node->setRotation(c.start);
        RefPtr<RotateTo> rotate(RotateTo::create(1, c.target));
        // The start angle is taken here, so the rotation has to be set before, and each case needs
        // an action of its own.
        rotate->startWithTarget(node.get());
        rotate->update(1);
        EXPECT_FLOAT_EQ(node->rotation(), c.end) << c.start << " to " << c.target;
    }
}

// --- End states of the simple actions ------------------------------------------------

TEST_F(IntervalActionsTest, SimpleActionsEndAsAsked) {
    // One case is a start state, an action and a check of the end. It works on a sprite because
    // the flips have no effect on a plain node.
    struct Case {
        const char* name;
        std::function<void(Sprite&)> setUp;
        std::function<Action*()> action;
        std::function<void(const Sprite&)> check;
    };
    const Case cases[] = {
        {"scale to uniform", [](Sprite& s) { s.setScale(3); }, [] { return ScaleTo::create(0.5f, 0.5f); },
         [](const Sprite& s) {
             EXPECT_FLOAT_EQ(s.scaleX(), 0.5f);
             EXPECT_FLOAT_EQ(s.scaleY(), 0.5f);
         }},
        {"scale to per axis", [](Sprite& s) { s.setScale(1); }, [] { return ScaleTo::create(0.5f, 2, 0); },
         [](const Sprite& s) {
             EXPECT_FLOAT_EQ(s.scaleX(), 2);
             EXPECT_FLOAT_EQ(s.scaleY(), 0);
         }},
        {"scale by multiplies the start", [](Sprite& s) { s.setScale(2, 3); },
         [] { return ScaleBy::create(0.5f, 1.5f, -1); },
         [](const Sprite& s) {
             // Each axis is multiplied by its own factor: 2 · 1.5 = 3 and 3 · -1 = -3, so a
             // negative factor mirrors the axis.
             EXPECT_FLOAT_EQ(s.scaleX(), 3);
             EXPECT_FLOAT_EQ(s.scaleY(), -3);
         }},
        {"rotate by", [](Sprite& s) { s.setRotation(350); }, [] { return RotateBy::create(0.5f, 400); },
         [](const Sprite& s) { EXPECT_FLOAT_EQ(s.rotation(), 750); }},
        {"fade to from the current opacity", [](Sprite& s) { s.setOpacity(40); },
         [] { return FadeTo::create(0.5f, 200); }, [](const Sprite& s) { EXPECT_EQ(s.opacity(), 200); }},
        {"fade in", [](Sprite& s) { s.setOpacity(0); }, [] { return FadeIn::create(0.5f); },
         [](const Sprite& s) { EXPECT_EQ(s.opacity(), 255); }},
        {"fade out", [](Sprite& s) { s.setOpacity(255); }, [] { return FadeOut::create(0.5f); },
         [](const Sprite& s) { EXPECT_EQ(s.opacity(), 0); }},
        {"tint to",
         [](Sprite& s) {
             s.setColor({255, 255, 255});
         },
         [] { return TintTo::create(0.5f, 10, 128, 0); },
         [](const Sprite& s) {
             EXPECT_EQ(s.color(), (Color3B{10, 128, 0}));
         }},
        {"delay changes nothing", [](Sprite& s) { s.setPosition(7, 8); }, [] { return DelayTime::create(0.5f); },
         [](const Sprite& s) { EXPECT_EQ(s.position(), Point(7, 8)); }},
        {"hide", [](Sprite& s) { s.setVisible(true); }, [] { return Hide::create(); },
         [](const Sprite& s) { EXPECT_FALSE(s.isVisible()); }},
        {"show", [](Sprite& s) { s.setVisible(false); }, [] { return Show::create(); },
         [](const Sprite& s) { EXPECT_TRUE(s.isVisible()); }},
        {"place", [](Sprite& s) { s.setPosition(0, 0); },
         [] {
             return Place::create({300, 400});
         },
         [](const Sprite& s) { EXPECT_EQ(s.position(), Point(300, 400)); }},
        {"flip x", [](Sprite& s) { s.setFlipX(false); }, [] { return FlipX::create(true); },
         [](const Sprite& s) { EXPECT_TRUE(s.isFlipX()); }},
        {"flip y back", [](Sprite& s) { s.setFlipY(true); }, [] { return FlipY::create(false); },
         [](const Sprite& s) { EXPECT_FALSE(s.isFlipY()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite for each case keeps the scale, colour or flip of one case out of the next.
        Sprite* sprite = Sprite::create();
        layer->addChild(sprite);
        // Must come before the action starts, as relative actions and fades work from the state
        // they find.
        c.setUp(*sprite);
        sprite->runAction(c.action());
        // Exactly the length of the timed actions, so they must be finished at this point and not
        // one frame later. The instants need only the first frame.
        advance(0.5);
        c.check(*sprite);
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
        sprite->removeFromParent();
    }
}

TEST_F(IntervalActionsTest, FadeHalfWayAndFlipOnAPlainNode) {
    node->setOpacity(0);
    node->runAction(FadeTo::create(1, 200));
    advance(0.5);
    // Half of the way from 0 to 200.
    EXPECT_EQ(node->opacity(), 100);
    node->runAction(FlipX::create(true)); // not a sprite: nothing to flip, no crash
    step();
    EXPECT_EQ(node->numberOfRunningActions(), 1u); // only the fade is left
}

// Running an instant only queues it: its effect shows after one frame, so code that reads the node
// right after runAction still sees the old state.
TEST_F(IntervalActionsTest, InstantRunDirectlyHappensAtTheNextUpdate) {
    node->setVisible(true);
    node->runAction(Hide::create());
    EXPECT_TRUE(node->isVisible()); // not inside runAction
    step();
    EXPECT_FALSE(node->isVisible());
}

} // namespace
