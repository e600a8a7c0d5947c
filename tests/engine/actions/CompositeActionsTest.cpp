// Sequence, spawn, repeat and repeat-forever timing, and what a callback may
// do to the actions that are running.
#include "engine/EngineFixture.h"

#include "engine/actions/Actions.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

class CompositeActionsTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = startScene();
        node = Node::create();
        layer->addChild(node);
    }
    // An instant that notes `name` and the frame it fired in.
    CallFunc* note(std::string name) {
        return CallFunc::create([this, name] { fired.push_back(name + "@" + std::to_string(frame())); });
    }
    Layer* layer = nullptr;
    Node* node = nullptr;
    std::vector<std::string> fired;
};

using Fired = std::vector<std::string>;

TEST_F(CompositeActionsTest, InstantMembersFireInTheUpdateThatReachesThem) {
    // Frames are counted from the test's start; the scene's first frame was 1.
    node->runAction(Sequence::create({DelayTime::create(1), note("f"), note("g"), DelayTime::create(0.5f), note("h")}));
    advance(1); // frames 2..61: the 60th step of the sequence crosses 1 s
    EXPECT_EQ(fired, (Fired{"f@61", "g@61"}));
    advance(0.5);
    EXPECT_EQ(fired, (Fired{"f@61", "g@61", "h@91"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, ZeroLengthMembersCompleteAtOnce) {
    node->runAction(Sequence::create({note("a"), Place::create({40, 50}), MoveBy::create(0, {10, 0}), note("b"),
                                      DelayTime::create(0.25f), note("c")}));
    EXPECT_TRUE(fired.empty()); // nothing inside runAction
    step();
    EXPECT_EQ(fired, (Fired{"a@2", "b@2"}));
    EXPECT_EQ(node->position(), Point(50, 50));
    advance(0.25);
    EXPECT_EQ(fired.back(), "c@16"); // the 15th step reaches 0.25 s
}

TEST_F(CompositeActionsTest, OneElementSequenceAndMembersStartWhenReached) {
    node->runAction(Sequence::create({MoveBy::create(0.5f, {100, 0})}));
    advance(0.5);
    EXPECT_FLOAT_EQ(node->positionX(), 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // The MoveTo takes its distance when the sequence reaches it.
    node->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.5f, {0, 0})}));
    advance(0.25);
    node->setPosition(400, 400);
    advance(0.5);
    EXPECT_NEAR(node->positionX(), 200, 1e-3); // half way from where it was at 0.5 s
    advance(0.25);
    EXPECT_EQ(node->position(), Point(0, 0));
}

TEST_F(CompositeActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    Spawn* spawn = Spawn::create({MoveBy::create(0.5f, {50, 0}), DelayTime::create(2), ScaleTo::create(1, 2)});
    EXPECT_FLOAT_EQ(spawn->duration(), 2);
    node->runAction(spawn);
    advance(0.5);
    EXPECT_FLOAT_EQ(node->positionX(), 50);
    node->setPosition(0, 0); // a finished member is not written again
    advance(1);
    EXPECT_EQ(node->position(), Point(0, 0));
    EXPECT_FLOAT_EQ(node->scale(), 2);
    step(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, RepeatRunsItsCyclesThenEnds) {
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.5f), note("tick")}), 3));
    advance(2);
    EXPECT_EQ(fired, (Fired{"tick@31", "tick@61", "tick@91"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // A zero-length action runs every cycle in one update.
    fired.clear();
    node->runAction(Repeat::create(note("x"), 3));
    step();
    EXPECT_EQ(fired, (Fired{"x@122", "x@122", "x@122"}));

    // Each cycle restarts its action: ScaleBy compounds.
    node->setScale(1);
    node->runAction(Repeat::create(ScaleBy::create(0.25f, 2), 3));
    advance(1);
    EXPECT_FLOAT_EQ(node->scale(), 8);
}

TEST_F(CompositeActionsTest, RepeatForeverCarriesTimeOverWithoutDrift) {
    struct Case {
        float cycleSeconds;
        int framesPerCycle;
    };
    for (Case c : {Case{0.25f, 15}, Case{0.7f, 42}, Case{1.0f, 60}}) {
        SCOPED_TRACE(c.cycleSeconds);
        std::vector<int64_t> frames;
        int64_t first = frame() + 1;
        auto* forever = RepeatForever::create(Sequence::create(
            {DelayTime::create(c.cycleSeconds), CallFunc::create([&] { frames.push_back(frame() - first + 1); })}));
        node->runAction(forever);
        advance(120);
        ASSERT_EQ(frames.size(), static_cast<size_t>(7200 / c.framesPerCycle));
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(frames[i], static_cast<int64_t>(i + 1) * c.framesPerCycle) << "cycle " << i;
        EXPECT_EQ(forever->completedCycles(), static_cast<long long>(frames.size()));
        node->stopAllActions();
    }
}

TEST_F(CompositeActionsTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(CompositeActionsTest, StopAllActionsFromACallbackIsSafe) {
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([this] { node->stopAllActions(); }), note("after the stop")})));
    node->runAction(MoveBy::create(1, {0, 60})); // started after: stopped before its step in that frame
    advance(0.5);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_NEAR(node->positionX(), 30, 1e-3);
    EXPECT_NEAR(node->positionY(), 29, 1e-3); // 29 of its 60 steps
    advance(1);
    EXPECT_NEAR(node->positionX(), 30, 1e-3);
}

TEST_F(CompositeActionsTest, ACallbackMayRemoveItsNodeOrStartNewActions) {
    // Removed with cleanup while its own sequence runs: the last reference
    // goes with the layer's, after the step.
    node->runAction(Sequence::create({note("a"), CallFunc::create([this] { node->removeFromParent(); }), note("b")}));
    Node* other = Node::create();
    layer->addChild(other);
    // Starting actions from a callback: they first step in the next frame.
    other->runAction(Sequence::create(
        {note("c"), CallFunc::create([this, other] { other->runAction(Sequence::create({note("new")})); })}));
    step();
    EXPECT_EQ(fired, (Fired{"a@2", "c@2"}));
    EXPECT_EQ(layer->childCount(), 1u);
    step();
    EXPECT_EQ(fired, (Fired{"a@2", "c@2", "new@3"}));
}

TEST_F(CompositeActionsTest, RunningARunningSequenceAgainFromItsCallbackRestartsIt) {
    int runs = 0;
    RefPtr<Sequence> again;
    again.reset(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] {
                                      if (++runs < 3) node->runAction(again.get());
                                  }),
                                  note("tail")}));
    node->runAction(again.get());
    advance(1);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(fired, (Fired{"tail@46"})); // only the last run got past the call
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    again.reset(); // the callback's capture refers to it
}

TEST_F(CompositeActionsTest, BadMembersAreSkipped) {
    Sequence* seq = Sequence::create({nullptr, note("only")});
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq->actionCount(), 1u);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{})->duration(), 0.0f);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    node->runAction(nullptr); // ignored
    node->runAction(seq);
    step();
    EXPECT_EQ(fired, (Fired{"only@2"}));
}

} // namespace
