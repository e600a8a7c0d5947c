#include "YulScrollview/YulScroll.h"
#include "YulScrollview/YulScrollingMenu.h"

#include "engine/base/Log.h"
#include "engine/input/TouchTestSupport.h"
#include "engine/menu/MenuItemImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Point;
using engine::Size;

namespace {

// Engine log lines and platform log texts, in order.
class RecordingLogSink final : public engine::LogSink {
public:
    void engineLog(std::string_view text) override { engine.emplace_back(text); }
    void platformLog(engine::LogPriority, std::string_view tag, std::string_view text) override {
        platform.push_back(std::string(tag) + " " + std::string(text));
    }
    void messageBox(std::string_view, std::string_view) override {}
    bool logged(const std::string& line) const {
        for (const auto& l : engine)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> engine;
    std::vector<std::string> platform;
};

// The dress-up strips' shape: ten 120 × 120 thumbs, 40 apart, along y = 60.
constexpr Size kThumb{120, 120};
constexpr int kGap = 40;
constexpr Point kRowLine{940, 60};
// Their row: halfWidth = 10 × (150 + 40) / 2.
constexpr float kHalfWidth = 950;
constexpr float kFarEnd = 768 - kHalfWidth;
// Thumb i's centre on screen while the row stands at its start.
constexpr float thumbX(int i) {
    return 230.0f + 160.0f * static_cast<float>(i);
}

constexpr const char* kInvalidStateEnded = "Assert failed: [YulScrollingMenu touchEnded] -- invalid state";

} // namespace

class YulScrollTest : public enginetest::TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        engine::setLogSink(&logs);
    }
    void TearDown() override {
        TouchSceneTest::TearDown();
        engine::setLogSink(nullptr);
    }

    // `count` items of `size` that record their index when activated.
    std::vector<engine::MenuItem*> makeItems(int count, Size size = kThumb) {
        std::vector<engine::MenuItem*> items;
        for (int i = 0; i < count; ++i) {
            engine::MenuItem* item = engine::MenuItem::create([this, i](engine::Ref*) { activated.push_back(i); });
            item->setContentSize(size);
            items.push_back(item);
        }
        return items;
    }
    YulScroll* addStrip(std::vector<engine::MenuItem*> items, int gap = kGap, Point point = kRowLine,
                        SlideDirection direction = SlideDirection::Horizontal) {
        YulScroll* strip = YulScroll::create(items, gap, point, direction);
        EXPECT_NE(strip, nullptr);
        scene()->addChild(strip);
        return strip;
    }
    YulScroll* addRow(int count = 10) { return addStrip(makeItems(count)); }

    float menuX(YulScroll* strip) const { return strip->menu()->position().x; }
    // A drag by finger 1 through `points`: down at the first, a move to each
    // later one, up at the last.
    static void drag(const std::vector<Point>& points) {
        down(1, points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            move(1, points[i]);
        up(1, points.back());
    }

    // Finger 1 down at `start`, a move to each of `moves`, up at `end`, each
    // handed straight to the touch handlers. The engine's touch input
    // delivers a lift where the finger never moved to as a move there first;
    // these are the strip's own rules for an end that comes without one.
    static void touchWithoutInput(Point start, const std::vector<Point>& moves, Point end) {
        engine::TouchDispatcher& dispatcher = engine::Director::shared().touchDispatcher();
        auto toView = [](Point gl) { return engine::View::shared().convertToView(gl); };
        engine::RefPtr<engine::Touch> touch = engine::makeRef<engine::Touch>(1, toView(start));
        dispatcher.dispatch(engine::TouchPhase::Began, {touch.get()});
        for (Point at : moves) {
            touch->moveTo(toView(at));
            dispatcher.dispatch(engine::TouchPhase::Moved, {touch.get()});
        }
        touch->moveTo(toView(end));
        dispatcher.dispatch(engine::TouchPhase::Ended, {touch.get()});
    }

    RecordingLogSink logs;
    std::vector<int> activated;
};

// --- Geometry ---------------------------------------------------------------------

TEST_F(YulScrollTest, RowStandsAtItsHalfWidthWithEqualMarginsAtBothEnds) {
    YulScroll* strip = addRow();
    EXPECT_EQ(strip->fetchCount(), 10);
    EXPECT_EQ(strip->itemWidth, 150);
    EXPECT_EQ(strip->itemHeight, 120);
    EXPECT_EQ(strip->halfWidth, kHalfWidth);
    EXPECT_EQ(strip->menu()->position(), Point(kHalfWidth, 60));
    EXPECT_EQ(strip->menu()->parent(), strip);
    // (30 × 10 + 40) / 2 = 170 from the left edge at the start ...
    const auto items = strip->menu()->items();
    EXPECT_EQ(menuX(strip) + items.front()->position().x - kThumb.width / 2, 170);
    EXPECT_EQ(items[1]->position().x - items[0]->position().x, kThumb.width + kGap);
    // ... and from the right edge at the far end.
    strip->moveToNextPage();
    advance(0.2);
    EXPECT_EQ(strip->menu()->position(), Point(kFarEnd, 60));
    EXPECT_EQ(menuX(strip) + items.back()->position().x + kThumb.width / 2, 768 - 170);
    strip->resetPosition();
    advance(0.1);
    EXPECT_EQ(menuX(strip), kHalfWidth);

    // One hidden marker per item at its centre, above it; one log line per item.
    ASSERT_EQ(strip->lockMarkers.size(), 10u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::MenuItemImage* marker = strip->lockMarkers[i];
        EXPECT_EQ(marker->parent(), items[i]);
        EXPECT_EQ(marker->position(), Point(60, 60));
        EXPECT_EQ(marker->zOrder(), 10);
        EXPECT_FALSE(marker->isVisible());
        EXPECT_FALSE(marker->hasCallback());
        EXPECT_EQ(logs.platform[i], "YulScroll Item " + std::to_string(i));
    }
}

TEST_F(YulScrollTest, ColumnSlidesInFromTheTopAfterASecond) {
    YulScroll* strip = addStrip(makeItems(3, {100, 50}), 10, {200, 0}, SlideDirection::Vertical);
    EXPECT_EQ(strip->halfHeight, 90); // 3 × (50 + 10) / 2
    EXPECT_EQ(strip->menu()->position(), Point(200, 1024));
    advance(1.0);
    EXPECT_EQ(strip->menu()->position(), Point(200, 1024));
    advance(1.05);
    EXPECT_EQ(strip->menu()->position(), Point(200, 1024 - 90));
    strip->moveToNextPage();
    advance(0.2);
    EXPECT_EQ(strip->menu()->position(), Point(200, 90));
}

// Any other direction makes the menu and keeps it without showing it, so
// every later call and touch is safe.
TEST_F(YulScrollTest, StripOfAnotherDirectionKeepsItsUnshownMenu) {
    YulScroll* strip = addStrip(makeItems(3), kGap, kRowLine, static_cast<SlideDirection>(2));
    step(2); // the autorelease pool has drained
    ASSERT_NE(strip->menu(), nullptr);
    EXPECT_EQ(strip->menu()->parent(), nullptr);
    EXPECT_EQ(strip->menu()->items().size(), 3u);
    strip->applyHidden(true);
    strip->touchOff(true);
    strip->touchOff(false);
    strip->moveToNextPage();
    strip->resetPosition();
    drag({{300, 60}, {250, 60}, {200, 60}});
    step(10);
    EXPECT_TRUE(activated.empty());
}

// --- Drags --------------------------------------------------------------------------

struct DragCase {
    const char* name;
    std::vector<Point> path;
    float menuXAfter;
};

TEST_F(YulScrollTest, RowFollowsTheFingerOnlyWhileItIsOnTheBand) {
    // The band is the open 0 < y < 120 around the line y = 60.
    const DragCase cases[] = {
        {"along the band", {{400, 60}, {380, 60}, {350, 70}}, kHalfWidth - 50},
        {"begun on the band's edge", {{400, 120}, {380, 60}, {350, 60}}, kHalfWidth},
        {"begun above, then onto the band", {{400, 300}, {380, 60}, {350, 60}}, kHalfWidth},
        // Off the band the row stays; the next step is measured from the
        // last point on it.
        {"off the band and back", {{400, 60}, {380, 60}, {300, 200}, {370, 60}}, kHalfWidth - 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YulScroll* strip = addRow();
        // End the drag above the glide band so only the finger's steps count.
        std::vector<Point> path = c.path;
        down(1, path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            move(1, path[i]);
        EXPECT_EQ(menuX(strip), c.menuXAfter);
        up(1, {path.back().x, 500});
        EXPECT_FALSE(strip->dragActive);
        EXPECT_EQ(strip->lastStep, Point());
        strip->removeFromParent();
    }
}

struct GlideCase {
    const char* name;
    // Down at the first point, a move to each later one.
    std::vector<Point> moves;
    Point end;
    float menuXAfter;
};

TEST_F(YulScrollTest, QuickLastStepGlidesOnThreeTimesItsLength) {
    const GlideCase cases[] = {
        {"last step 20 to the left", {{400, 60}, {380, 60}, {360, 60}}, {360, 60}, kHalfWidth - 40 - 60},
        {"last step 12 to the right", {{400, 60}, {300, 60}, {312, 60}}, {312, 60}, kHalfWidth - 88 + 36},
        {"last step exactly 10", {{400, 60}, {380, 60}, {370, 60}}, {370, 60}, kHalfWidth - 30},
        // The end test takes the full item height: 60 ± 120.
        {"lifted above the item but inside the full band",
         {{400, 60}, {380, 60}, {360, 60}},
         {360, 170},
         kHalfWidth - 40 - 60},
        {"lifted above the full band", {{400, 60}, {380, 60}, {360, 60}}, {360, 185}, kHalfWidth - 40},
        // A last move off the band is still the last step: 110 down, none along.
        {"last move off the band", {{400, 60}, {380, 60}, {360, 60}, {360, 170}}, {360, 170}, kHalfWidth - 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YulScroll* strip = addRow();
        touchWithoutInput(c.moves.front(), {c.moves.begin() + 1, c.moves.end()}, c.end);
        advance(0.3);
        EXPECT_NEAR(menuX(strip), c.menuXAfter, 1e-3);
        strip->removeFromParent();
    }
}

TEST_F(YulScrollTest, RowLeftPastAnEndSnapsBackAtTheTouchEnd) {
    YulScroll* strip = addRow();
    drag({{400, 60}, {420, 60}, {500, 60}}); // right of the start
    advance(0.15);
    EXPECT_EQ(menuX(strip), kHalfWidth);

    drag({{700, 60}, {300, 60}, {100, 60}, {0, 60}, {-600, 60}}); // past the far end
    advance(0.15);
    EXPECT_EQ(menuX(strip), kFarEnd);

    // A glide that ends past the end stays there until the next touch end,
    // wherever it is.
    drag({{300, 60}, {340, 60}, {400, 60}});
    advance(0.3);
    EXPECT_GT(menuX(strip), kFarEnd + 100);
    strip->moveToNextPage();
    advance(0.2);
    strip->menu()->setPosition(kHalfWidth + 40, 60);
    tap({384, 700});
    advance(0.15);
    EXPECT_EQ(menuX(strip), kHalfWidth);
}

TEST_F(YulScrollTest, RowShorterThanTheWindowGoesToTheOtherEndAtEveryTouchEnd) {
    YulScroll* strip = addRow(3); // halfWidth 285, so 2 × 285 < 768
    const float start = 285, farEnd = 768 - 285;
    EXPECT_EQ(menuX(strip), start);
    tap({384, 700});
    advance(0.15);
    EXPECT_EQ(menuX(strip), farEnd);
    tap({384, 700});
    advance(0.15);
    EXPECT_EQ(menuX(strip), start);
}

TEST_F(YulScrollTest, TouchOffStopsDragsAndGlidesButNotTheEndSnaps) {
    YulScroll* strip = addRow();
    strip->touchOff(true);
    EXPECT_TRUE(strip->touchBlocked);
    EXPECT_FALSE(strip->menu()->isTouchEnabled());
    drag({{400, 60}, {380, 60}, {350, 60}});
    advance(0.3);
    EXPECT_EQ(menuX(strip), kHalfWidth);
    tap({thumbX(1), 60});
    EXPECT_TRUE(activated.empty());

    strip->menu()->setPosition(kHalfWidth + 40, 60);
    tap({384, 700});
    advance(0.15);
    EXPECT_EQ(menuX(strip), kHalfWidth);

    strip->touchOff(false);
    tap({thumbX(1), 60});
    EXPECT_EQ(activated, std::vector<int>{1});
}

TEST_F(YulScrollTest, OffScrollingStopsDragsAndSnapsButTapsStillWork) {
    YulScroll* strip = addRow();
    strip->offScrolling(true);
    strip->menu()->setPosition(kHalfWidth + 40, 60);
    drag({{400, 60}, {380, 60}, {350, 60}});
    advance(0.3);
    EXPECT_EQ(menuX(strip), kHalfWidth + 40);
    tap({thumbX(1) + 40, 60});
    EXPECT_EQ(activated, std::vector<int>{1});
}

// A hidden row takes no taps but can still be dragged; its owner pairs the
// two calls to freeze it.
TEST_F(YulScrollTest, HiddenRowTakesNoTapsButStillDrags) {
    YulScroll* strip = addRow();
    strip->applyHidden(true);
    EXPECT_FALSE(strip->menu()->isVisible());
    tap({thumbX(0), 60});
    EXPECT_TRUE(activated.empty());
    drag({{400, 60}, {380, 60}, {370, 500}});
    EXPECT_EQ(menuX(strip), kHalfWidth - 20);
}

// --- Tap or drag ---------------------------------------------------------------------

struct TapCase {
    const char* name;
    // x offsets from the start of the moves, then of the end.
    std::vector<float> moves;
    float end;
    bool activates;
};

TEST_F(YulScrollTest, ActivatesAnItemOnlyWhenTheTouchWasATap) {
    const TapCase cases[] = {
        {"no move", {}, 0, true},
        {"no move, lifted 30 away", {}, 30, true},
        {"last moved right, ends 4 right", {2, 4}, 4, true},
        {"last moved right, ends 5 right", {5}, 5, false},
        {"last moved right, ends 6 right", {3, 6}, 6, false},
        {"last moved right, ends far left", {3}, -60, true},
        {"last moved 2 right, ends 8 right", {2}, 8, false},
        {"last moved left, ends 4 left", {-4}, -4, true},
        {"last moved left, ends 5 left", {-5}, -5, false},
        {"last moved left, ends far right", {-3}, 60, true},
        {"last move back at the start", {8, 0}, 0, false},
        {"a drag along the row", {-20, -40, -60}, -60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YulScroll* strip = addRow();
        activated.clear();
        const Point start{thumbX(2), 60};
        std::vector<Point> moves;
        for (float dx : c.moves)
            moves.push_back({start.x + dx, 60});
        touchWithoutInput(start, moves, {start.x + c.end, 60});
        EXPECT_EQ(activated, c.activates ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(strip->menu()->state(), engine::MenuState::Waiting);
        EXPECT_FALSE(strip->menu()->items()[2]->isSelected());
        strip->removeFromParent();
    }
}

// A second finger that lands meanwhile does not move the first touch's start.
TEST_F(YulScrollTest, SecondFingerDoesNotShiftTheTapTestOfTheFirst) {
    YulScroll* strip = addRow();
    const float x = thumbX(2);
    down(1, {x, 60});
    move(1, {x + 3, 60});
    down(2, {x + 4, 500});
    up(1, {x + 6, 60});
    up(2, {x + 4, 500});
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(strip->menu()->beganX, x);
}

// Switching strips turns a strip's touch off and on again; a finger still
// down on one of its items then lifts without activating it.
TEST_F(YulScrollTest, TouchTurnedOffAndOnWhileTrackingIsDropped) {
    YulScroll* strip = addRow();
    down(1, {thumbX(1), 60});
    ASSERT_EQ(strip->menu()->state(), engine::MenuState::TrackingTouch);
    strip->touchOff(true);
    strip->touchOff(false);
    EXPECT_FALSE(strip->menu()->items()[1]->isSelected());
    up(1, {thumbX(1), 60});
    EXPECT_TRUE(activated.empty());
    EXPECT_TRUE(logs.logged(kInvalidStateEnded));
    EXPECT_EQ(strip->menu()->state(), engine::MenuState::Waiting);

    tap({thumbX(1), 60});
    EXPECT_EQ(activated, std::vector<int>{1});
}

// A touch the phone takes away activates nothing and ends the drag, so the
// next touch that begins off the band cannot drag the row.
TEST_F(YulScrollTest, CancelledTouchActivatesNothingAndEndsTheDrag) {
    YulScroll* strip = addRow();
    down(1, {thumbX(1), 60});
    move(1, {thumbX(1) - 20, 60});
    cancel(1);
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(strip->dragActive);
    EXPECT_EQ(strip->menu()->state(), engine::MenuState::Waiting);
    const float x = menuX(strip);
    down(2, {400, 600});
    move(2, {380, 60});
    move(2, {350, 60});
    EXPECT_EQ(menuX(strip), x);
    up(2, {350, 600});
}

// --- Lock markers ---------------------------------------------------------------------

TEST_F(YulScrollTest, LockMarkersShowOverChosenItemsAndBadRangesTouchOnlyRealOnes) {
    YulScroll* strip = addRow();
    auto shown = [strip] {
        std::vector<int> out;
        for (std::size_t i = 0; i < strip->lockMarkers.size(); ++i)
            if (strip->lockMarkers[i]->isVisible()) out.push_back(static_cast<int>(i));
        return out;
    };
    strip->addLock(3, 5);
    EXPECT_EQ(shown(), (std::vector<int>{2, 3, 4}));
    strip->removeLock(2);
    EXPECT_EQ(shown(), (std::vector<int>{3, 4}));
    strip->removeLock(-1);
    strip->removeLock(10);
    EXPECT_EQ(shown(), (std::vector<int>{3, 4}));
    strip->removeLocks();
    strip->addLock(5, 3);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(logs.logged("Assert failed: Invalid Number - Please enter valid range"));

    strip->addLock(0, 12);
    EXPECT_TRUE(logs.logged("Assert failed: Invalid Number - Please enter valid range"));
    EXPECT_EQ(shown().size(), 10u);

    // No fixed limit: a strip of 201 items has 201 markers.
    YulScroll* longStrip = addRow(201);
    longStrip->addLock(201, 201);
    ASSERT_EQ(longStrip->lockMarkers.size(), 201u);
    EXPECT_TRUE(longStrip->lockMarkers[200]->isVisible());
}

// --- The menu's list forms ---------------------------------------------------------------

TEST(YulScrollingMenuCreateTest, ListFormsCollectTheirItemsInOrder) {
    engine::MenuItem* a = engine::MenuItem::create();
    engine::MenuItem* b = engine::MenuItem::create();
    engine::MenuItem* c = engine::MenuItem::create();
    YulScrollingMenu* empty = YulScrollingMenu::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->items().empty());
    EXPECT_TRUE(empty->isTouchEnabled());
    YulScrollingMenu* three = YulScrollingMenu::createWithItems(a, {b, c});
    EXPECT_EQ(three->items(), (std::vector<engine::MenuItem*>{a, b, c}));
    engine::MenuItem* d = engine::MenuItem::create();
    YulScrollingMenu* listed = YulScrollingMenu::create({d});
    EXPECT_EQ(listed->items(), std::vector<engine::MenuItem*>{d});
    engine::AutoreleasePool::current().drain();
}
