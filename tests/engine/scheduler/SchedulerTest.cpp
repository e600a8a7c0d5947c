// The scheduler's rules, stepped through the director's main loop.
#include "engine/EngineFixture.h"

#include "engine/actions/CallActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A node whose scheduled member functions note "name@frame".
class Clock : public Node {
public:
    void a() {
        note("a");
        if (onA) onA();
    }
    void b() {
        note("b");
        if (onB) onB();
    }
    void c() { note("c"); }
    void tick(float dt) {
        note("tick");
        lastDt = dt;
        if (onTick) onTick();
    }

    std::function<int64_t()> frameNow;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onA, onB, onTick;
    float lastDt = 0;

private:
    void note(const char* what) { log->push_back(std::string(what) + "@" + std::to_string(frameNow())); }
};

using Log = std::vector<std::string>;

class SchedulerTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = startScene(); // frame 1
        clock = makeClock();
        layer->addChild(clock);
    }
    Clock* makeClock() {
        auto* c = createObject<Clock>();
        c->frameNow = [this] { return frame(); };
        c->log = &log;
        return c;
    }
    Layer* layer = nullptr;
    Clock* clock = nullptr;
    Log log;
};

TEST_F(SchedulerTest, RepeatsAfterEachIntervalAndEveryFrameAtZero) {
    clock->schedule(&Clock::a, 0.5f);
    clock->schedule(&Clock::tick); // interval 0: every frame, with the frame's dt
    advance(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a@31"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a@61"), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("tick", 0) == 0; }), 60);
    EXPECT_FLOAT_EQ(clock->lastDt, 1.0f / 60);
}

TEST_F(SchedulerTest, OnceRemovesTheFirstPendingScheduleOfItsSelector) {
    struct Case {
        const char* name;
        std::function<void(Clock&)> insideTheCall;
    };
    const Case cases[] = {
        {"plain once", [](Clock&) {}},
        // Scheduling itself again finds the firing schedule (only its interval
        // changes), which is then removed: the new schedule is lost.
        {"self-reschedule is lost", [](Clock& c) { c.scheduleOnce(&Clock::a, 0.25f); }},
        {"unschedule then schedule again is lost too",
         [](Clock& c) {
             c.unschedule(&Clock::a);
             c.scheduleOnce(&Clock::a, 0.25f);
         }},
        {"a repeating schedule made inside is lost", [](Clock& c) { c.schedule(&Clock::a, 0.25f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        int64_t start = frame();
        clock->onA = [&] { c.insideTheCall(*clock); };
        clock->scheduleOnce(&Clock::a, 0.5f);
        advance(2);
        EXPECT_EQ(log, (Log{"a@" + std::to_string(start + 30)}));
        EXPECT_FALSE(clock->isScheduled(&Clock::a));
    }
}

TEST_F(SchedulerTest, RescheduleChangesOnlyTheInterval) {
    // Keeps the elapsed time: 0.5 s in, 0.75 s makes it due 0.25 s later.
    clock->schedule(&Clock::a, 1.0f);
    advance(0.5);
    clock->schedule(&Clock::a, 0.75f);
    advance(1.75);
    EXPECT_EQ(log, (Log{"a@46", "a@91", "a@136"}));

    // Keeps whether it repeats, both ways.
    log.clear();
    clock->unschedule(&Clock::a);
    clock->scheduleOnce(&Clock::b, 1.0f);
    clock->schedule(&Clock::b, 0.5f); // still once
    clock->schedule(&Clock::c, 1.0f);
    clock->scheduleOnce(&Clock::c, 0.5f); // still repeating
    advance(1.5);
    EXPECT_EQ(log, (Log{"b@166", "c@166", "c@196", "c@226"}));
}

TEST_F(SchedulerTest, SameFrameTimersRunInCreationOrder) {
    Clock* other = makeClock();
    layer->addChild(other);
    clock->schedule(&Clock::c, 0.5f);
    other->schedule(&Clock::a, 0.5f);
    clock->schedule(&Clock::a, 0.5f);
    clock->scheduleOnce(&Clock::b, 0.5f);
    advance(0.5);
    EXPECT_EQ(log, (Log{"c@31", "a@31", "a@31", "b@31"}));

    // One stopped by an earlier one in the same frame does not run.
    log.clear();
    clock->onA = [&] { clock->unschedule(&Clock::b); };
    clock->scheduleOnce(&Clock::b, 0.5f);
    advance(0.5);
    EXPECT_EQ(log, (Log{"c@61", "a@61", "a@61"}));
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallback) {
    int calls = 0;
    clock->onTick = [&] {
        if (++calls == 3) clock->unschedule(&Clock::tick);
    };
    clock->schedule(&Clock::tick, 0.1f);
    advance(2);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(clock->isScheduled(&Clock::tick));
    clock->unschedule(&Clock::tick); // nothing to remove: fine
}

TEST_F(SchedulerTest, ATimerMadeDuringAFrameCountsFromTheNext) {
    clock->onA = [&] {
        clock->schedule(&Clock::b); // every frame, from the next one
        clock->scheduleOnce(&Clock::c, 0.5f);
    };
    clock->scheduleOnce(&Clock::a, 0.5f);
    advance(0.5);
    EXPECT_EQ(log, (Log{"a@31"}));
    step();
    EXPECT_EQ(log, (Log{"a@31", "b@32"}));
    advance(0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c@61"), 1); // 30 frames counted from frame 32
}

// Actions run before timers in a frame: a timer made from an action's
// callback must still wait for the next frame, so a countdown armed by
// seq[delay(2), call] ticks exactly one second after its first step.
TEST_F(SchedulerTest, ATimerMadeFromAnActionCallbackCountsFromTheNextFrame) {
    clock->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                           log.push_back("armed@" + std::to_string(frame()));
                                           clock->schedule(&Clock::a, 0.5f);
                                       })}));
    advance(1.0);
    EXPECT_EQ(log, (Log{"armed@31", "a@61"}));
}

TEST_F(SchedulerTest, PausedUntilTheNodeEntersTheRunningScene) {
    RefPtr<Clock> waiting(makeClock());
    waiting->scheduleOnce(&Clock::a, 0.5f);
    advance(1);
    EXPECT_TRUE(log.empty());
    layer->addChild(waiting.get()); // enters at the end of frame 61
    advance(0.5);
    EXPECT_EQ(log, (Log{"a@91"}));

    // Leaving the scene (without cleanup) pauses it again.
    log.clear();
    waiting->schedule(&Clock::b, 0.5f);
    advance(0.25);
    waiting->removeFromParent(false);
    advance(1);
    layer->addChild(waiting.get());
    advance(0.25);
    EXPECT_EQ(log, (Log{"b@181"})); // 0.25 s before leaving + 0.25 s after
}

TEST_F(SchedulerTest, NoDriftOverARound) {
    std::vector<int64_t> fired;
    int64_t start = frame();
    clock->onTick = [&] { fired.push_back(frame() - start); };
    clock->schedule(&Clock::tick, 1.0f);
    advance(120);
    ASSERT_EQ(fired.size(), 120u);
    for (size_t i = 0; i < fired.size(); ++i)
        ASSERT_EQ(fired[i], static_cast<int64_t>(60 * (i + 1))) << i;
}

TEST_F(SchedulerTest, ATimerShorterThanTheFrameRunsAsOftenAsItIsDue) {
    float largestDt = 0;
    int calls = 0;
    clock->onTick = [&] {
        ++calls;
        largestDt = std::max(largestDt, clock->lastDt);
    };
    clock->schedule(&Clock::tick, 0.01f);
    advance(120);
    EXPECT_EQ(calls, 120 * 100);
    EXPECT_LT(largestDt, 0.01f + 1.0f / 60);
}

// An interval within the timers' slack of zero is due again however little
// time is left: catching up would never end. It runs once a frame, as 0 does.
TEST_F(SchedulerTest, AnIntervalTooShortToMeasureRunsOnceAFrame) {
    for (double seconds : {1e-7, 1e-8, 1e-30}) {
        SCOPED_TRACE(seconds);
        int calls = 0;
        clock->onTick = [&] {
            // A bound, so that a scheduler that never stops catching up fails
            // here instead of hanging.
            if (++calls == 1000) clock->unschedule(&Clock::tick);
        };
        clock->schedule(&Clock::tick, seconds);
        step(10);
        EXPECT_EQ(calls, 10);
        EXPECT_FLOAT_EQ(clock->lastDt, 1.0f / 60);
        clock->unschedule(&Clock::tick);
    }
}

// Frames of real length (the phone's) can be longer than a timer: every run
// that came due is delivered in that frame, and the rest carries over.
TEST_F(SchedulerTest, ALongFrameDeliversEveryRunThatCameDue) {
    std::vector<int64_t> runs;
    clock->onTick = [&] { runs.push_back(frame()); };
    clock->schedule(&Clock::tick, 1.0f);
    int once = 0;
    clock->scheduleNamed(
        "once", [&](float) { ++once; }, 0.5f, false);
    Director& director = Director::shared();
    director.mainLoop(2.5);
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_EQ(once, 1);
    director.mainLoop(0.4);
    EXPECT_EQ(runs.size(), 2u);
    director.mainLoop(0.1); // 0.5 carried + 0.5
    EXPECT_EQ(runs.size(), 3u);

    // A run that stops its own timer ends the catching up.
    clock->onTick = [&] {
        runs.push_back(frame());
        clock->unschedule(&Clock::tick);
    };
    director.mainLoop(3.0);
    EXPECT_EQ(runs.size(), 4u);
}

// Intervals arrive as floats: 4.3f is 4.3000002 s, which 258 steps of 1/60 s
// fall short of by more than the summing error. The first run must still come
// on time.
TEST_F(SchedulerTest, LongIntervalsGivenAsFloatsFireOnTheirFrame) {
    for (float seconds : {4.3f, 9.1f, 12.35f, 100.05f}) {
        SCOPED_TRACE(seconds);
        const int64_t start = frame();
        int64_t firedAt = 0;
        clock->onA = [&] { firedAt = frame() - start; };
        clock->scheduleOnce(&Clock::a, seconds);
        advance(seconds + 1.0);
        EXPECT_EQ(firedAt, std::lround(static_cast<double>(seconds) * 60));
        clock->unschedule(&Clock::a);
    }
}

TEST_F(SchedulerTest, NamedSchedulesFollowTheSameRules) {
    int calls = 0;
    clock->scheduleNamed(
        "blink", [&](float) { ++calls; }, 0.25f);
    clock->scheduleNamed(
        "blink", [&](float) { calls += 100; }, 0.5f); // only the interval changes
    advance(1);
    EXPECT_EQ(calls, 2);
    clock->unscheduleNamed("blink");
    advance(1);
    EXPECT_EQ(calls, 2);
}

} // namespace

namespace {

TEST_F(SchedulerTest, CreationOrderHoldsThroughManyUnschedulesAndCallbacksGoAtOnce) {
    // Enough removed to be compacted away more than once.
    constexpr int kNodes = 200;
    std::vector<Node*> nodes;
    Log order;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(Node::create());
        layer->addChild(nodes.back());
        nodes.back()->scheduleNamed(
            "t", [&order, i](float) { order.push_back(std::to_string(i)); }, 0.0, true);
    }
    // Every other node's timers gone; every fifth of the rest unscheduled and
    // made again, which puts it last.
    Log expected, remade;
    for (int i = 0; i < kNodes; ++i) {
        Node* node = nodes[static_cast<std::size_t>(i)];
        if (i % 2 == 0) {
            node->unscheduleAllSelectors();
        } else if (i % 5 == 0) {
            node->unscheduleNamed("t");
            remade.push_back(std::to_string(i));
        } else {
            expected.push_back(std::to_string(i));
        }
    }
    for (const std::string& name : remade) {
        const int i = std::stoi(name);
        nodes[static_cast<std::size_t>(i)]->scheduleNamed(
            "t", [&order, i](float) { order.push_back(std::to_string(i)); }, 0.0, true);
    }
    expected.insert(expected.end(), remade.begin(), remade.end());
    step();
    EXPECT_EQ(order, expected);
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(Director::shared().scheduler().timerCount(nodes[static_cast<std::size_t>(i)]), i % 2 ? 1u : 0u) << i;

    // What a callback holds goes with its timer, at once outside a frame.
    auto token = std::make_shared<int>(0);
    nodes[1]->scheduleNamed(
        "held", [token](float) {}, 1.0, true);
    EXPECT_EQ(token.use_count(), 2);
    nodes[1]->unscheduleNamed("held");
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(Director::shared().scheduler().isScheduled(nodes[1], SelectorKey::named("held")));
}

TEST_F(SchedulerTest, ManyOnceTimersOfOneNodeEachRunOnceInOrder) {
    Log order;
    for (int i = 0; i < 100; ++i)
        clock->scheduleNamed(
            "once" + std::to_string(i), [&order, i](float) { order.push_back(std::to_string(i)); }, 0.5, false);
    advance(1.0);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], std::to_string(i));
    EXPECT_EQ(Director::shared().scheduler().timerCount(clock), 0u);
}

} // namespace
