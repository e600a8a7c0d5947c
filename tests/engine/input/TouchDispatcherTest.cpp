/*
 * Feeds touches and back-key presses to handlers that write down every call, then compares the
 * written text with the expected order. The plain dispatcher tests build a dispatcher of their own
 * and register probes on it directly. The layer tests instead use the Director's shared
 * dispatchers and a running scene, where a layer's switches and its place in the scene decide
 * whether it is registered. The last test enters through the JNI natives, so view coordinates are
 * also converted and limited on the way. Taking the log empties it, which lets one test check
 * several steps in turn.
 */
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

#include "engine/input/TouchTestSupport.h"

#include <gtest/gtest.h>

#include "engine/base/EventSink.h"
#include "engine/base/Log.h"
#include "engine/platform/EngineNatives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Event lines of every handler, in order: "name:phaseID" for single-touch
// handlers, "name:phase[ID,ID]" for all-at-once ones.
struct EventLog {
    std::string text;
    // Lines are joined by single spaces, so a whole run can be compared with one string.
    void add(const std::string& line) { text += (text.empty() ? "" : " ") + line; }
    // Empties the log as well, so the next check sees only what came after this one.
    std::string take() { return std::exchange(text, {}); }
};

// Logs each call it gets and answers the offer of a touch with claimsFor if that is set, otherwise
// with the fixed claims flag. The log is held by reference and has to outlive the probe.
class Probe : public TargetedTouchDelegate {
public:
    Probe(std::string name, EventLog& log, bool claims = false) : m_name(std::move(name)), m_log(log), claims(claims) {}
    bool touchBegan(Touch* touch) override {
        m_log.add(m_name + ":began" + std::to_string(touch->id()));
        // The hook is taken out of the member before it is called, so a later touch does not run
        // it again. It runs after the line is logged and before the claim is answered.
        if (onBegan) std::exchange(onBegan, nullptr)(); // one-shot hook
        return claimsFor ? claimsFor(touch->id()) : claims;
    }
    void touchMoved(Touch* touch) override { m_log.add(m_name + ":moved" + std::to_string(touch->id())); }
    void touchEnded(Touch* touch) override { m_log.add(m_name + ":ended" + std::to_string(touch->id())); }
    void touchCancelled(Touch* touch) override { m_log.add(m_name + ":cancelled" + std::to_string(touch->id())); }

    std::string m_name;
    EventLog& m_log;
    bool claims;
    std::function<bool(int)> claimsFor;
    std::function<void()> onBegan;
};

class SetProbe : public StandardTouchDelegate {
public:
    SetProbe(std::string name, EventLog& log) : m_name(std::move(name)), m_log(log) {}
    void touchesBegan(const TouchSet& t) override { record("began", t); }
    void touchesMoved(const TouchSet& t) override { record("moved", t); }
    void touchesEnded(const TouchSet& t) override { record("ended", t); }
    void touchesCancelled(const TouchSet& t) override { record("cancelled", t); }

private:
    // Lists the ids in the set's order, such as all:began[1,2]. An empty set would show up as
    // empty brackets, which lets a test notice a call that should not have been made.
    void record(const char* phase, const TouchSet& touches) {
        std::string ids;
        for (Touch* touch : touches)
            ids += (ids.empty() ? "" : ",") + std::to_string(touch->id());
        m_log.add(m_name + ":" + phase + "[" + ids + "]");
    }
    std::string m_name;
    EventLog& m_log;
};

// One finger through a whole touch.
void press(TouchDispatcher& dispatcher, int id) {
    RefPtr<Touch> touch = makeRef<Touch>(id, Point(10, 10));
    dispatcher.dispatch(TouchPhase::Began, {touch.get()});
    touch->moveTo({20, 20});
    dispatcher.dispatch(TouchPhase::Moved, {touch.get()});
    dispatcher.dispatch(TouchPhase::Ended, {touch.get()});
}

void begin(TouchDispatcher& dispatcher, const RefPtr<Touch>& touch) {
    dispatcher.dispatch(TouchPhase::Began, {touch.get()});
}

} // namespace

// --- Offer order ----------------------------------------------------------------

struct OrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> registrations; // name, priority; in registration order
    std::string expectedOffers;
};

TEST(TouchDispatcherTest, OffersInAscendingPriorityNewestFirstAmongEquals) {
    const OrderCase cases[] = {
        {"ascending priority", {{"a", 0}, {"b", -5}, {"c", 10}}, "b:began1 a:began1 c:began1"},
        {"equal priority, newest first", {{"a", 0}, {"b", 0}, {"c", 0}}, "c:began1 b:began1 a:began1"},
        {"menus, strip and layer",
         {{"layer", 0}, {"menu1", -128}, {"strip", -150}, {"menu2", -128}},
         "strip:began1 menu2:began1 menu1:began1 layer:began1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        TouchDispatcher dispatcher;
        // Each probe is allocated on its own, so the pointer given to the dispatcher stays good
        // while the vector grows.
        std::vector<std::unique_ptr<Probe>> probes;
        for (const auto& [name, priority] : c.registrations) {
            probes.push_back(std::make_unique<Probe>(name, log));
            // Registered with no owner and without swallowing. As no probe claims the touch
            // either, it is offered to every one of them, and the log shows the full order.
            dispatcher.addTargetedDelegate(probes.back().get(), nullptr, priority, false);
        }
        begin(dispatcher, makeRef<Touch>(1, Point()));
        EXPECT_EQ(log.take(), c.expectedOffers);
    }
}

// --- Claims and swallowing ---------------------------------------------------------

struct SwallowCase {
    const char* name;
    // Swallowing takes effect only together with a claim: a handler that refuses a touch lets it
    // pass on, whatever its swallow flag says.
    bool firstClaims, firstSwallows, secondClaims, secondSwallows;
    std::string expected;
};

TEST(TouchDispatcherTest, ClaimantGetsLaterEventsAndSwallowedTouchesGoNoFurther) {
    const SwallowCase cases[] = {
        {"nobody claims", false, false, false, false,
         "first:began1 second:began1 all:began[1] all:moved[1] all:ended[1]"},
        {"first claims and swallows", true, true, false, false, "first:began1 first:moved1 first:ended1"},
        {"first claims without swallowing", true, false, false, false,
         "first:began1 second:began1 all:began[1] first:moved1 all:moved[1] first:ended1 all:ended[1]"},
        {"both claim, second swallows", true, false, true, true,
         "first:began1 second:began1 first:moved1 second:moved1 first:ended1 second:ended1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        TouchDispatcher dispatcher;
        Probe first("first", log, c.firstClaims), second("second", log, c.secondClaims);
        SetProbe all("all", log);
        // The all-at-once handler is registered first, yet its line comes after those of the
        // single-touch handlers in each phase. Likewise, first is registered after second and is
        // offered the touch earlier because of its priority of -10.
        dispatcher.addStandardDelegate(&all, nullptr, 0);
        dispatcher.addTargetedDelegate(&second, nullptr, 0, c.secondSwallows);
        dispatcher.addTargetedDelegate(&first, nullptr, -10, c.firstSwallows);
        press(dispatcher, 1);
        // With a claim but no swallowing, second is still offered the touch, refuses it and hears
        // no more, while all gets every phase. When second claims and swallows, all gets nothing,
        // not even the beginning.
        EXPECT_EQ(log.take(), c.expected);
    }
}

TEST(TouchDispatcherTest, AllAtOnceHandlersGetOnlyUnswallowedTouchesAndNeverAnEmptySet) {
    EventLog log;
    TouchDispatcher dispatcher;
    Probe menu("menu", log);
    // Claims touch 1 and refuses touch 2, so one dispatch holds both a swallowed and an
    // unswallowed touch.
    menu.claimsFor = [](int id) { return id == 1; };
    SetProbe all("all", log);
    dispatcher.addStandardDelegate(&all, nullptr, 0);
    dispatcher.addTargetedDelegate(&menu, nullptr, -128, true);
    RefPtr<Touch> one = makeRef<Touch>(1, Point()), two = makeRef<Touch>(2, Point());

    dispatcher.dispatch(TouchPhase::Began, {one.get(), two.get()});
    // Touch 1 alone is swallowed here, which leaves nothing for the all-at-once handler. It must
    // not be called at all, so the expected text has no all:moved line.
    dispatcher.dispatch(TouchPhase::Moved, {one.get()});
    dispatcher.dispatch(TouchPhase::Ended, {one.get(), two.get()});
    EXPECT_EQ(log.take(), "menu:began1 menu:began2 all:began[2] menu:moved1 menu:ended1 all:ended[2]");
}

// --- Changes during a dispatch ---------------------------------------------------

TEST(TouchDispatcherTest, HandlersAddedDuringADispatchStartWithTheNextOneAndRemovedOnesStopAtOnce) {
    EventLog log;
    TouchDispatcher dispatcher;
    Probe first("first", log), second("second", log), late("late", log);
    SetProbe all("all", log), lateAll("lateAll", log);
    dispatcher.addStandardDelegate(&all, nullptr, 0);
    dispatcher.addTargetedDelegate(&second, nullptr, 0, false);
    dispatcher.addTargetedDelegate(&first, nullptr, -10, false);
    // Runs while touch 1 is being offered to first, before second has had its turn. Judged by
    // priority, late would come ahead of first, but it has missed this dispatch.
    first.onBegan = [&] {
        dispatcher.addTargetedDelegate(&late, nullptr, -100, false);
        dispatcher.addStandardDelegate(&lateAll, nullptr, 0);
        dispatcher.removeDelegate(&second);
    };

    begin(dispatcher, makeRef<Touch>(1, Point()));
    EXPECT_EQ(log.take(), "first:began1 all:began[1]");
    begin(dispatcher, makeRef<Touch>(2, Point()));
    // On the next touch the new handlers take their proper places: late leads with priority -100,
    // and lateAll comes before all because it is the newer of two equals.
    EXPECT_EQ(log.take(), "late:began2 first:began2 lateAll:began[2] all:began[2]");
}

struct ReRegisterCase {
    const char* name;
    std::string operations; // on `second` inside one dispatch: '-' remove, '+' add
    bool registeredAfter;
};

TEST(TouchDispatcherTest, RemovedAndAddedAgainInOneDispatchIsRegisteredOnce) {
    const ReRegisterCase cases[] = {
        {"removed then added", "-+", true},
        {"added again while registered", "+", true},
        {"removed, added, removed, added", "-+-+", true},
        {"added then removed", "+-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog log;
        TouchDispatcher dispatcher;
        Probe first("first", log), second("second", log);
        dispatcher.addTargetedDelegate(&second, nullptr, 0, false);
        dispatcher.addTargetedDelegate(&first, nullptr, -10, false);
        // The operations run in first's turn, at priority -10, while second at 0 is still waiting
        // for its own. The hook works only once, so the second touch meets a settled registration.
        first.onBegan = [&] {
            for (char op : c.operations) {
                if (op == '-')
                    dispatcher.removeDelegate(&second);
                else
                    dispatcher.addTargetedDelegate(&second, nullptr, 0, false);
            }
        };
        begin(dispatcher, makeRef<Touch>(1, Point()));
        // Whatever second received during the changing dispatch is thrown away; only the state
        // afterwards is checked.
        log.take();
        EXPECT_EQ(dispatcher.hasDelegate(&second), c.registeredAfter);
        begin(dispatcher, makeRef<Touch>(2, Point()));
        // A double registration would show up as second:began2 written twice.
        EXPECT_EQ(log.take(), c.registeredAfter ? "first:began2 second:began2" : "first:began2");
    }
}

TEST(TouchDispatcherTest, ClaimantRegisteredAgainWhileTheTouchIsDownGetsItsLaterEvents) {
    EventLog log;
    TouchDispatcher dispatcher;
    Probe menu("menu", log, true);
    SetProbe all("all", log);
    dispatcher.addStandardDelegate(&all, nullptr, 0);
    dispatcher.addTargetedDelegate(&menu, nullptr, -128, true);
    RefPtr<Touch> touch = makeRef<Touch>(1, Point());
    begin(dispatcher, touch);
    EXPECT_EQ(log.take(), "menu:began1");

    // With the claimant gone nobody swallows the touch, so its move reaches the all-at-once
    // handler, which never saw it begin.
    dispatcher.removeDelegate(&menu);
    dispatcher.dispatch(TouchPhase::Moved, {touch.get()});
    EXPECT_EQ(log.take(), "all:moved[1]");

    dispatcher.addTargetedDelegate(&menu, nullptr, -128, true);
    dispatcher.dispatch(TouchPhase::Moved, {touch.get()});
    dispatcher.dispatch(TouchPhase::Ended, {touch.get()});
    // The menu gets the move without a new offer, so the dispatcher still knew the claim while the
    // menu was away. Swallowing is back too, since all hears nothing.
    EXPECT_EQ(log.take(), "menu:moved1 menu:ended1");

    // The claim ended with the touch: a new touch with the same id is offered afresh.
    menu.claims = false;
    press(dispatcher, 1);
    EXPECT_EQ(log.take(), "menu:began1 all:began[1] all:moved[1] all:ended[1]");
}

// --- Layers -----------------------------------------------------------------------

namespace {

// One layer class for both styles of input: the targeted flag decides how it registers, and both
// sets of callbacks write the same words. The expected text can then be shared between the styles.
// The flag has to be set before the layer registers, and log before the first event, because the
// callbacks use the pointer unchecked.
class RecordingLayer : public Layer {
public:
    EventLog* log = nullptr;
    bool targeted = false;

    void registerWithTouchDispatcher() override {
        if (!targeted) return Layer::registerWithTouchDispatcher();
        // The layer is both the handler and its own owner, at priority 0 and swallowing what it
        // claims.
        Director::shared().touchDispatcher().addTargetedDelegate(this, this, 0, true);
    }
    void touchesBegan(const TouchSet&) override { log->add("began"); }
    void touchesMoved(const TouchSet&) override { log->add("moved"); }
    void touchesEnded(const TouchSet&) override { log->add("ended"); }
    bool touchBegan(Touch*) override {
        log->add("began");
        return true;
    }
    void touchMoved(Touch*) override { log->add("moved"); }
    void touchEnded(Touch*) override { log->add("ended"); }
    void keyBackClicked() override { log->add("back"); }
};

RecordingLayer* recordingLayer(EventLog& log, bool targeted = false) {
    auto* layer = createObject<RecordingLayer>();
    layer->log = &log;
    layer->targeted = targeted;
    return layer;
}

} // namespace

class LayerInputTest : public enginetest::TouchSceneTest {};

TEST_F(LayerInputTest, LayerTurnedOffMidTouchGetsNothingAndTurnedOnAgainGetsTheRest) {
    // Both styles have to give the same result, so the same steps run for each.
    for (bool targeted : {false, true}) {
        SCOPED_TRACE(targeted ? "single-touch layer" : "all-at-once layer");
        EventLog log;
        RecordingLayer* layer = recordingLayer(log, targeted);
        layer->setTouchEnabled(true);
        scene()->addChild(layer);

        down(1, {100, 100});
        // The finger stays down while the layer is off. The move to x 110 is lost for good, and
        // once the layer is on again it gets the move to 120 and the end, with no second
        // beginning.
        layer->setTouchEnabled(false);
        move(1, {110, 100});
        EXPECT_EQ(log.take(), "began");
        layer->setTouchEnabled(true);
        move(1, {120, 100});
        up(1, {120, 100});
        EXPECT_EQ(log.take(), "moved ended");
        // Takes the layer out so that the next round's touches do not reach it as well; its log is
        // a local of this round.
        layer->removeFromParent();
    }
}

struct BackKeyCase {
    const char* name;
    std::function<void(Scene* running, RecordingLayer*)> setUp;
    bool expectBack;
};

TEST_F(LayerInputTest, BackKeyGoesOnlyToLayersOfTheRunningSceneThatHaveItOn) {
    const BackKeyCase cases[] = {
        {"on, in the running scene",
         [](Scene* running, RecordingLayer* l) {
             l->setKeypadEnabled(true);
             running->addChild(l);
         },
         true},
        {"turned on while running",
         [](Scene* running, RecordingLayer* l) {
             running->addChild(l);
             l->setKeypadEnabled(true);
         },
         true},
        {"off", [](Scene* running, RecordingLayer* l) { running->addChild(l); }, false},
        {"turned off while running",
         [](Scene* running, RecordingLayer* l) {
             l->setKeypadEnabled(true);
             running->addChild(l);
             l->setKeypadEnabled(false);
         },
         false},
        {"on, in a scene that is not running",
         [](Scene*, RecordingLayer* l) {
             l->setKeypadEnabled(true);
             // This scene is never run, so the switch is on but the layer has no part in input.
             Scene::create()->addChild(l);
         },
         false},
        {"on, removed from the running scene",
         [](Scene* running, RecordingLayer* l) {
             l->setKeypadEnabled(true);
             running->addChild(l);
             l->removeFromParent();
         },
         false},
        {"on, in a scene that was replaced",
         [](Scene* running, RecordingLayer* l) {
             l->setKeypadEnabled(true);
             running->addChild(l);
             // The frame after the call lets the change of scene take place before the key is
             // sent.
             Director::shared().replaceScene(Scene::create());
             frames(1);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand so that each case starts from a fresh scene. GoogleTest has already run
        // SetUp once and runs TearDown once more at the end, so both have to stand being called
        // twice in a row.
        SetUp();
        EventLog log;
        // Holds the layer through the cases that remove it from its parent or replace its scene,
        // where the scene lets go of it.
        RefPtr<RecordingLayer> layer(recordingLayer(log));
        c.setUp(scene(), layer.get());
        Director::shared().keypadDispatcher().dispatchBackKey();
        EXPECT_EQ(log.take(), c.expectBack ? "back" : "");
        TearDown();
    }
}

namespace {

// A game layer whose own init never calls the layer's.
class LayerWithOwnInit : public RecordingLayer {
public:
    bool init() override { return true; }
};

} // namespace

TEST_F(LayerInputTest, LayerWhoseInitNeverRanFillsTheWindowAndTakesInput) {
    EventLog log;
    // The size, the touch registration and the back key may not depend on anything set up in
    // Layer's init, because this class replaces init with one that does nothing.
    auto* layer = createObject<LayerWithOwnInit>();
    layer->log = &log;
    EXPECT_EQ(layer->contentSize(), Size(768, 1024));
    EXPECT_EQ(layer->boundingBox(), Rect(0, 0, 768, 1024));
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene()->addChild(layer);
    down(1, {10, 10});
    up(1, {10, 10});
    Director::shared().keypadDispatcher().dispatchBackKey();
    // The finger lifts where it went down, so no move comes between the beginning and the end.
    EXPECT_EQ(log.take(), "began ended back");
}

// Many handlers registered, removed and registered again between dispatches
// (the order is settled lazily): the offers follow priority, newest first,
// as if each registration had been sorted in at once.
TEST(TouchDispatcherTest, OfferOrderHoldsThroughManyRegistrationsAndRemovals) {
    constexpr int kHandlers = 120;
    EventLog log;
    TouchDispatcher dispatcher;
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<int> priority(kHandlers);
    for (int i = 0; i < kHandlers; ++i) {
        probes.push_back(std::make_unique<Probe>(std::to_string(i), log));
        // Spreads the handlers over five priorities in a repeating pattern: 0, 1, 2, 3, 4 get -2,
        // 0, 2, -1, 1, and 5 starts again at -2. That gives 24 equals per priority.
        priority[static_cast<std::size_t>(i)] = (i * 7) % 5 - 2;
        dispatcher.addTargetedDelegate(probes.back().get(), nullptr, priority[static_cast<std::size_t>(i)], false);
    }
    // A first dispatch settles the order, so the changes below are made to a list already in use.
    begin(dispatcher, makeRef<Touch>(1, Point()));
    log.take();
    // A registration order of the survivors: every third removed, every
    // fourth registered again (newest now).
    std::vector<int> order;
    for (int i = 0; i < kHandlers; ++i)
        if (i % 3 == 0) dispatcher.removeDelegate(probes[static_cast<std::size_t>(i)].get());
    // These 60 were neither removed nor registered again and keep their old order, ahead of the
    // ones added next.
    for (int i = 0; i < kHandlers; ++i)
        if (i % 3 != 0 && i % 4 != 0) order.push_back(i);
    // Multiples of 12 were removed above and come back here; the other multiples of 4 are still
    // registered and must move to the newest place without being listed twice.
    for (int i = 0; i < kHandlers; ++i)
        if (i % 4 == 0) {
            dispatcher.addTargetedDelegate(probes[static_cast<std::size_t>(i)].get(), nullptr,
                                           priority[static_cast<std::size_t>(i)], false);
            order.push_back(i);
        }
    // Expected: ascending priority, the later registered first among equals.
    std::vector<int> expected = order;
    // Reversing puts the newest first, and the stable sort keeps that order within a priority. At
    // -2, for example, the offers start with 100, 80, 60, the latest registered multiples of 20,
    // and only after 0 comes 115.
    std::reverse(expected.begin(), expected.end());
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        return priority[static_cast<std::size_t>(a)] < priority[static_cast<std::size_t>(b)];
    });
    std::string offers;
    for (int i : expected)
        offers += (offers.empty() ? "" : " ") + std::to_string(i) + ":began2";
    begin(dispatcher, makeRef<Touch>(2, Point()));
    EXPECT_EQ(log.take(), offers);
    // Handler 9 stays out, while 12, removed and added again, is in.
    for (int i = 0; i < kHandlers; ++i)
        EXPECT_EQ(dispatcher.hasDelegate(probes[static_cast<std::size_t>(i)].get()), i % 3 != 0 || i % 4 == 0) << i;
}

TEST(TouchDispatcherTest, AHandlersOwnerIsLetGoWhenItIsRemovedAndAfterTheDispatchThatRemovedIt) {
    EventLog log;
    TouchDispatcher dispatcher;
    RefPtr<Layer> owner = makeRef<Layer>();
    Probe probe("p", log);
    dispatcher.addTargetedDelegate(&probe, owner.get(), 0, false);
    // One reference is the test's own and the other belongs to the dispatcher for as long as the
    // handler is registered.
    EXPECT_EQ(owner->referenceCount(), 2u);
    dispatcher.removeDelegate(&probe);
    EXPECT_EQ(owner->referenceCount(), 1u);

    // Removed from inside a dispatch: held until that dispatch is over.
    Probe remover("remover", log);
    dispatcher.addTargetedDelegate(&probe, owner.get(), 0, false);
    dispatcher.addTargetedDelegate(&remover, nullptr, -1, false);
    unsigned duringDispatch = 0;
    remover.onBegan = [&] { dispatcher.removeDelegate(&probe); };
    // If the probe were offered the touch, this would store at least 1, because the test itself
    // holds the owner. A value still at 0 proves that the hook did not run.
    probe.onBegan = [&] { duringDispatch = owner->referenceCount(); };
    begin(dispatcher, makeRef<Touch>(1, Point()));
    EXPECT_EQ(log.take(), "remover:began1");
    EXPECT_EQ(duringDispatch, 0u); // never offered
    EXPECT_EQ(owner->referenceCount(), 1u);
    EXPECT_FALSE(dispatcher.hasDelegate(&probe));
}

// The back key goes to its handlers in registration order, through many
// removals and registrations again (which count as new), and a handler
// removed by an earlier one in the same dispatch is skipped.
TEST(KeypadDispatcherTest, RegistrationOrderHoldsThroughManyRemovals) {
    struct Key : KeypadDelegate {
        int id = 0;
        std::vector<int>* order = nullptr;
        std::function<void()> onBack;
        void keyBackClicked() override {
            order->push_back(id);
            if (onBack) onBack();
        }
    };
    constexpr int kHandlers = 120;
    std::vector<int> order;
    // Sized once and never grown, since the dispatcher is given the addresses of the elements.
    std::vector<Key> keys(kHandlers);
    KeypadDispatcher dispatcher;
    for (int i = 0; i < kHandlers; ++i) {
        keys[static_cast<std::size_t>(i)].id = i;
        keys[static_cast<std::size_t>(i)].order = &order;
        dispatcher.addDelegate(&keys[static_cast<std::size_t>(i)], nullptr);
    }
    std::vector<int> expected;
    // All even keys go, leaving 60 odd ones. Of these, the 48 not divisible by five keep their
    // places; the 12 that are, from 5 to 115, are added again below and end up behind them.
    for (int i = 0; i < kHandlers; ++i)
        if (i % 2 == 0) dispatcher.removeDelegate(&keys[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kHandlers; ++i)
        if (i % 2 && i % 5) expected.push_back(i);
    for (int i = 5; i < kHandlers; i += 10) {
        dispatcher.addDelegate(&keys[static_cast<std::size_t>(i)], nullptr); // moves it last
        expected.push_back(i);
    }
    // The first one removes the last one: it does not get the key.
    keys[static_cast<std::size_t>(expected.front())].onBack = [&] {
        dispatcher.removeDelegate(&keys[static_cast<std::size_t>(expected.back())]);
    };
    dispatcher.dispatchBackKey();
    std::vector<int> reached = expected;
    reached.pop_back();
    EXPECT_EQ(order, reached);
    EXPECT_FALSE(dispatcher.hasDelegate(&keys[static_cast<std::size_t>(expected.back())]));
    EXPECT_TRUE(dispatcher.hasDelegate(&keys[1]));
    EXPECT_FALSE(dispatcher.hasDelegate(&keys[0]));
}

namespace {

// Notes each event of the touches it claims with the GL point it got:
// "began(10,20)".
class PointLayer : public Layer {
public:
    EventLog* log = nullptr;
    void registerWithTouchDispatcher() override {
        Director::shared().touchDispatcher().addTargetedDelegate(this, this, 0, true);
    }
    bool touchBegan(Touch* touch) override {
        note("began", touch);
        return true;
    }
    void touchMoved(Touch* touch) override { note("moved", touch); }
    void touchEnded(Touch* touch) override { note("ended", touch); }
    void touchCancelled(Touch* touch) override { note("cancelled", touch); }

private:
    void note(const char* phase, Touch* touch) {
        const Point p = touch->location();
        // Rounded to whole numbers so that the text does not depend on small errors in the
        // coordinate conversion.
        log->add(std::string(phase) + "(" + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) +
                 ")");
    }
};

// The JNI natives, as the Java side calls them: view pixels, y down (the
// test's view is 768 × 1024 at scale 1).
void nativeBegan(int id, float x, float y) {
    // The two null arguments stand where JNI passes the environment and the Java object or class,
    // so these natives have to work without them here.
    ENGINE_RENDERER_NATIVE(nativeTouchBegan)(nullptr, nullptr, id, x, y);
}
void nativeMoved(int id, float x, float y) {
    ENGINE_RENDERER_NATIVE(nativeTouchMoved)(nullptr, nullptr, id, x, y);
}
void nativeEnded(int id, float x, float y) {
    ENGINE_RENDERER_NATIVE(nativeTouchEnded)(nullptr, nullptr, id, x, y);
}
void nativeCancelled(int id, float x, float y) {
    ENGINE_RENDERER_NATIVE(nativeTouchCancelled)(nullptr, nullptr, id, x, y);
}

} // namespace

// Points no screen makes: not finite ones are dropped with a log line (the
// finger still lifts, where it was), finite ones far outside are held to a
// band of four view sizes around the view. An end or cancel somewhere the
// finger never moved to arrives as a move there first.
TEST_F(LayerInputTest, TouchPointsNoScreenMakesAreDroppedOrClamped) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void()> touch;
        std::string expected;
        std::size_t droppedPoints;
    };
    // View y runs down and GL y runs up, so 964 becomes 1024 - 964 = 60. Four view sizes on each
    // side allow x from -3072 to 3840 and y from -4096 to 5120.
    const Case cases[] = {
        {"a begin at NaN", [&] { nativeBegan(1, kNan, 100); }, "", 1},
        {"a begin at infinity, then its end",
         [&] {
             nativeBegan(1, 100, -kInf);
             // The beginning was dropped, so this finger was never down: its end reaches no
             // handler and adds no second log line.
             nativeEnded(1, 100, 100);
         },
         "", 1},
        {"a move to NaN and an end at infinity",
         [&] {
             nativeBegan(1, 100, 964);
             nativeMoved(1, kNan, kNan);
             // Both bad points are dropped and counted, but the end itself still arrives, at the
             // last good point.
             nativeEnded(1, kInf, 964);
         },
         "began(100,60) ended(100,60)", 2},
        {"a drag through 3e38",
         [&] {
             nativeBegan(1, 100, 964);
             nativeMoved(1, 3e38f, 964);
             // The finger was last held at x 3840, so the layer is told of a move to 200 before
             // the end there.
             nativeEnded(1, 200, 964);
         },
         "began(100,60) moved(3840,60) moved(200,60) ended(200,60)", 0},
        {"far off on every side",
         [&] {
             nativeBegan(1, -1e30f, 1e30f);
             nativeMoved(1, 1e9f, -1e9f);
             // The end is limited to the same corner as the move before it, so no extra move is
             // sent.
             nativeEnded(1, 1e9f, -1e9f);
         },
         "began(-3072,-4096) moved(3840,5120) ended(3840,5120)", 0},
        {"an end where the finger never moved",
         [&] {
             nativeBegan(1, 100, 964);
             nativeEnded(1, 300, 924);
         },
         "began(100,60) moved(300,100) ended(300,100)", 0},
        {"a cancel where the finger never moved",
         [&] {
             nativeBegan(1, 100, 964);
             nativeCancelled(1, 300, 924);
         },
         "began(100,60) moved(300,100) cancelled(300,100)", 0},
        {"an end where the finger is",
         [&] {
             nativeBegan(1, 100, 964);
             nativeEnded(1, 100, 964);
         },
         "began(100,60) ended(100,60)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectingEventSink events;
        // Passes log lines on as events, which the collecting sink then keeps for counting the
        // dropped points. Both sinks are locals of this round, so they are unset before it ends.
        EventLogSink logToEvents;
        setEventSink(&events);
        setLogSink(&logToEvents);
        EventLog log;
        auto* layer = createObject<PointLayer>();
        layer->log = &log;
        layer->setTouchEnabled(true);
        scene()->addChild(layer);

        c.touch();

        EXPECT_EQ(log.take(), c.expected);
        EXPECT_EQ(events.linesStartingWith("log touch: ").size(), c.droppedPoints);
        EXPECT_EQ(Director::shared().touchInput().activeCount(), 0u) << "no finger is left down";
        // Each round has its own layer and log; a layer left in the scene would still claim
        // touches and write to a log that no longer exists.
        layer->removeFromParent();
        setLogSink(nullptr);
        setEventSink(nullptr);
    }
}
