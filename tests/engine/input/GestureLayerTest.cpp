/*
 * Plays scripted fingers on a gesture layer and compares the gestures it reports with an expected
 * line of words. The recording layer writes raw touch sets and recognised gestures into one
 * string, so a test can check their order or filter out the raw entries. Time passes only through
 * the frames a script runs, which makes hold lengths and pauses exact.
 */
#include "engine/input/GestureLayer.h"

#include "engine/input/TouchTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class RecordingGestureLayer : public GestureLayer {
public:
    std::string log;

    void onRawTouchesBegan(const TouchSet& t) override { add("raw-began", t); }
    void onRawTouchesMoved(const TouchSet& t) override { add("raw-moved", t); }
    void onRawTouchesEnded(const TouchSet& t) override { add("raw-ended", t); }
    void onTap(Point) override { add("tap"); }
    void onDoubleTap(Point) override { add("double-tap"); }
    void onLongTap(Point) override { add("long-tap"); }
    void onSwipe(SwipeDirection direction, Point, Point) override {
        // Indexed by the enum's integer value, so the order of the names must follow the order of
        // SwipeDirection.
        static const char* const names[] = {"left", "right", "up", "down"};
        add(std::string("swipe-") + names[static_cast<int>(direction)]);
    }

    // Only the gesture lines (raw lines dropped).
    std::string gestures() const {
        std::string result;
        // Walks the log word by word. After the last word, end is the log's size and start becomes
        // one more, which ends the loop.
        for (std::size_t start = 0; start < log.size();) {
            std::size_t end = log.find(' ', start);
            if (end == std::string::npos) end = log.size();
            std::string word = log.substr(start, end - start);
            // rfind with position 0 can match only at the start, so this is a prefix test:
            // "raw-beganx1 tap" gives "tap".
            if (word.rfind("raw-", 0) != 0) result += (result.empty() ? "" : " ") + word;
            start = end + 1;
        }
        return result;
    }

private:
    // Entries are joined by single spaces and must contain none themselves, because gestures()
    // splits at spaces. A non-empty set adds its size, as in "raw-beganx2".
    void add(const std::string& line, const TouchSet& touches = {}) {
        log += (log.empty() ? "" : " ") + line;
        if (!touches.empty()) log += "x" + std::to_string(touches.size());
    }
};

} // namespace

class GestureLayerTest : public enginetest::TouchSceneTest {
protected:
    RecordingGestureLayer* addLayer() {
        auto* layer = createObject<RecordingGestureLayer>();
        layer->setTouchEnabled(true);
        scene()->addChild(layer);
        return layer;
    }
};

// One finger script: each step a finger event and then some frames (1/60 s each).
struct GestureCase {
    const char* name;
    // The scripts capture nothing, which works because the finger and frame helpers they call are
    // static.
    std::function<void()> script;
    std::string expected;
};

TEST_F(GestureLayerTest, RecognisesTapsSwipesAndLongTapsInFrameTime) {
    // At 1/60 s a frame, a hold of 40 frames lasts about 0.67 s and gives a long tap, while 5
    // frames, about 0.08 s, give a tap. The swipes cover 100 points after 4 frames, and the larger
    // axis names them: 100 across and 10 up is "right". As y points up, going from 300 to 200 is
    // "down".
    const GestureCase cases[] = {
        {"short still touch: tap",
         [] {
             down(1, {300, 300}), frames(5), up(1, {303, 300});
         },
         "tap"},
        {"two quick taps: double tap",
         [] {
             down(1, {300, 300}), frames(3), up(1, {300, 300}), frames(5), down(1, {305, 300}), frames(3),
                 up(1, {305, 300});
         },
         "tap tap double-tap"},
        {"two taps far apart in time",
         [] {
             down(1, {300, 300}), frames(3), up(1, {300, 300}), frames(60), down(1, {300, 300}), frames(3),
                 up(1, {300, 300});
         },
         "tap tap"},
        {"held still: long tap while down, no tap",
         [] {
             down(1, {300, 300}), frames(40);
         },
         "long-tap"},
        {"held still and lifted",
         [] {
             down(1, {300, 300}), frames(40), up(1, {300, 300});
         },
         "long-tap"},
        {"fast move right: swipe",
         [] {
             down(1, {300, 300}), frames(4), move(1, {400, 310}), up(1, {400, 310});
         },
         "swipe-right"},
        {"fast move down: swipe",
         [] {
             down(1, {300, 300}), frames(4), move(1, {290, 200}), up(1, {290, 200});
         },
         "swipe-down"},
        {"slow drag: nothing",
         [] {
             down(1, {300, 300}), frames(2), move(1, {330, 300}), frames(60), move(1, {500, 300}), up(1, {500, 300});
         },
         ""},
        {"second finger: no tap",
         [] {
             down(1, {300, 300}), down(2, {500, 500}), frames(2), up(2, {500, 500}), up(1, {300, 300});
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGestureLayer* layer = addLayer();
        c.script();
        EXPECT_EQ(layer->gestures(), c.expected);
        // One script ends with its finger still down. Cancelling here lets the next case use
        // finger 1 again.
        Director::shared().touchInput().cancelAll();
        layer->removeFromParent();
        frames(1);
    }
}

TEST_F(GestureLayerTest, ForwardsTheSameSetAfterItsBookkeeping) {
    RecordingGestureLayer* layer = addLayer();
    down(1, {300, 300});
    move(1, {301, 300});
    up(1, {301, 300});
    // The tap is reported before the raw ended event is passed on, so a handler of the raw event
    // finds the gesture already decided. The move of one point does not spoil the tap.
    EXPECT_EQ(layer->log, "raw-beganx1 raw-movedx1 tap raw-endedx1");

    RefPtr<Touch> a = makeRef<Touch>(7, Point(10, 10)), b = makeRef<Touch>(8, Point(20, 20));
    layer->log.clear();
    // Dispatched directly to get two touches into one set; the finger helpers take one id per
    // call.
    Director::shared().touchDispatcher().dispatch(TouchPhase::Began, {a.get(), b.get()});
    EXPECT_EQ(layer->log, "raw-beganx2");
}

TEST_F(GestureLayerTest, GetsNothingWhileItsTouchIsOff) {
    auto* layer = createObject<RecordingGestureLayer>();
    scene()->addChild(layer);
    down(1, {300, 300});
    // Long enough for a long tap if the layer were listening, so the empty log covers the timed
    // gesture as well as the raw events.
    frames(40);
    up(1, {300, 300});
    EXPECT_EQ(layer->log, "");
}
