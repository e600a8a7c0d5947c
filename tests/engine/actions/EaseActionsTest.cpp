// Ease curves at their ends and at a point where they overshoot or bend, and
// an eased action keeping its inner action's duration.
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
        EXPECT_EQ(ease->easedProgress(0.0f), 0.0f) << c.name;
        EXPECT_EQ(ease->easedProgress(1.0f), 1.0f) << c.name;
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
