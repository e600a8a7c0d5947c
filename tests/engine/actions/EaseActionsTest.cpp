// Ease curves near their ends and at a point where they overshoot or bend, an
// eased action keeping its inner action's duration, and eases around
// sequences and spawns.
#include "engine/EngineFixture.h"

#include "engine/actions/Actions.h"

#include <functional>
#include <memory>

namespace {

using namespace engine;

using EaseFactory = std::function<EaseAction*(ActionInterval*)>;

struct EaseCase {
    const char* name;
    EaseFactory make;
    float t;
    double expected;
};

class EaseActions : public enginetest::EngineFixture {};

const EaseCase kEaseCases[] = {
    // The plain bounce wrapper keeps the timing.
    {"bounce (plain)", [](ActionInterval* a) { return EaseBounce::create(a); }, 0.3f, 0.3},
    {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f, 0.765625},
    {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.5f, 0.234375},
    {"bounce in-out, first half", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.25f, 0.1171875},
    {"bounce in-out, second half", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.75f, 0.8828125},
    // Back eases dip below 0 / overshoot 1 by the 1.70158 factor.
    {"back in dips", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.3f, -0.08019954},
    {"back out overshoots", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.7f, 1.08019954},
    {"back in-out dips (×1.525)", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.1f, -0.037518552},
    {"back in-out overshoots", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.9f, 1.037518552},
    {"ease in rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.5f, 0.25},
    {"ease out rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.25f, 0.5},
    {"ease in-out rate 2, first half", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.25f, 0.125},
    {"ease in-out rate 2, second half", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.75f, 0.875},
    {"ease in rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0.5f, 0.125},
};

TEST_F(EaseActions, CurvesAtEndsAndInside) {
    for (const EaseCase& c : kEaseCases) {
        RefPtr<EaseAction> ease(c.make(DelayTime::create(2)));
        ASSERT_TRUE(ease) << c.name;
        // Just inside the ends (0 and 1 themselves are passed through as they
        // are): the curve meets them.
        EXPECT_NEAR(ease->easedProgress(1e-6f), 0.0, 2e-3) << c.name;
        EXPECT_NEAR(ease->easedProgress(1.0f - 1e-6f), 1.0, 2e-3) << c.name;
        EXPECT_NEAR(ease->easedProgress(c.t), c.expected, 1e-6) << c.name << " at " << c.t;
        EXPECT_FLOAT_EQ(ease->duration(), 2.0f) << c.name;
    }
}

TEST_F(EaseActions, OvershootReachesTheInnerAction) {
    RefPtr<Node> node(Node::create());
    RefPtr<EaseBackOut> ease(EaseBackOut::create(MoveBy::create(1, {100, 0})));
    ease->startWithTarget(node.get());
    ease->update(0.7f);
    EXPECT_NEAR(node->positionX(), 108.019954, 1e-3);
    ease->update(1.0f);
    EXPECT_FLOAT_EQ(node->positionX(), 100);
}

// An ease around a spawn or a sequence shapes the whole of it: the overshoot
// and the dip reach the members, and a curve that turns back (a bounce)
// takes the sequence back into an earlier member.
TEST_F(EaseActions, AroundASpawnOrASequenceTheCurveKeepsItsShape) {
    RefPtr<Node> node(Node::create());
    auto positionAt = [&](EaseAction* ease, float t) {
        ease->update(t);
        return node->position();
    };

    RefPtr<EaseAction> overshoot(EaseBackOut::create(
        Spawn::create({MoveBy::create(1, {100, 0}), ScaleTo::create(1, 2), DelayTime::create(0.5f)})));
    overshoot->startWithTarget(node.get());
    EXPECT_NEAR(positionAt(overshoot.get(), 0.7f).x, 108.019954, 1e-3);
    EXPECT_NEAR(node->scale(), 2.0802, 1e-3);
    EXPECT_FLOAT_EQ(positionAt(overshoot.get(), 1.0f).x, 100);
    EXPECT_FLOAT_EQ(node->scale(), 2);

    node->setPosition(0, 0);
    RefPtr<EaseAction> dip(
        EaseBackIn::create(Sequence::create({MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})})));
    dip->startWithTarget(node.get());
    EXPECT_NEAR(positionAt(dip.get(), 0.3f).x, -16.039908, 1e-3); // -0.0802 of the whole second: the first half's
    EXPECT_FLOAT_EQ(node->positionY(), 0);
    Point end = positionAt(dip.get(), 1.0f);
    EXPECT_FLOAT_EQ(end.x, 100);
    EXPECT_FLOAT_EQ(end.y, 100);

    node->setPosition(0, 0);
    RefPtr<EaseAction> bounce(
        EaseBounceOut::create(Sequence::create({MoveBy::create(0.9f, {90, 0}), MoveBy::create(0.1f, {0, 10})})));
    bounce->startWithTarget(node.get());
    end = positionAt(bounce.get(), 1.0f / 2.75f); // the first arc reaches the end
    EXPECT_FLOAT_EQ(end.x, 90);
    EXPECT_FLOAT_EQ(end.y, 10);
    Point back = positionAt(bounce.get(), 0.5f); // 0.765625 of the way: back in the first move
    EXPECT_NEAR(back.x, 76.5625, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-4);
    end = positionAt(bounce.get(), 1.0f);
    EXPECT_FLOAT_EQ(end.x, 90);
    EXPECT_FLOAT_EQ(end.y, 10);
}

TEST_F(EaseActions, BadInputIsRefused) {
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    // A rate that is not positive falls back to linear.
    RefPtr<EaseIn> linear(EaseIn::create(DelayTime::create(1), -2));
    ASSERT_TRUE(linear);
    EXPECT_FLOAT_EQ(linear->easedProgress(0.4f), 0.4f);
}

class EasedRun : public enginetest::EngineFixture {};

TEST_F(EasedRun, LastsAsLongAsTheInnerAction) {
    Layer* layer = startScene();
    Node* node = Node::create();
    layer->addChild(node);
    node->runAction(EaseBounceOut::create(MoveBy::create(0.5f, {0, 80})));
    step(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->positionY(), 80);
}

// Interval actions can be subclassed with their own update.
class Wobble : public ActionInterval {
public:
    static Wobble* create(float seconds) { return createObject<Wobble>(seconds); }
    bool init(float seconds) { return initWithDuration(seconds); }
    void update(float progress) override { target()->setRotation(progress * 90); }
};

// A call inside a bounced sequence happens once, though the bounce passes
// its point three times.
TEST_F(EasedRun, ACallInABouncedSequenceHappensOnce) {
    Layer* layer = startScene();
    Node* node = Node::create();
    layer->addChild(node);
    int calls = 0;
    node->runAction(EaseBounceOut::create(Sequence::create(
        {MoveBy::create(0.8f, {80, 0}), CallFunc::create([&] { ++calls; }), MoveBy::create(0.2f, {0, 20})})));
    advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->positionX(), 80);
    EXPECT_FLOAT_EQ(node->positionY(), 20);
}

TEST_F(EasedRun, EasesWrapActionsOfTheGame) {
    Layer* layer = startScene();
    Node* node = Node::create();
    layer->addChild(node);
    node->runAction(EaseIn::create(Wobble::create(1), 2));
    advance(0.5);
    EXPECT_NEAR(node->rotation(), 22.5, 1e-3);
    advance(0.5);
    EXPECT_FLOAT_EQ(node->rotation(), 90);
}

} // namespace
