/*
 * Checks the shape a progress timer shows at a given percentage and the actions that change the
 * percentage over time. Shapes are compared by total area and bounding box, not vertex by vertex,
 * so the way the timer cuts its shape into triangles is free to change. The shape tests need no
 * scene, while the action tests run frames in one.
 */
#include "engine/effects/ProgressTimer.h"
#include "engine/effects/ProgressActions.h"

#include "EffectsTestSupport.h"

#include <SDL.h>

#include <cmath>

using engine::DrawVertex;
using engine::Point;
using engine::ProgressFromTo;
using engine::ProgressTimer;
using engine::ProgressTo;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture2D;

namespace {

RefPtr<Texture2D> squareTexture(int side) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    return Texture2D::fromSurface(surface, "square");
}

// The sprite is as large as its texture, so with a side of 100 a coordinate is also a percentage
// of the width or height.
RefPtr<ProgressTimer> timerOver(float side) {
    RefPtr<Texture2D> texture = squareTexture(static_cast<int>(side));
    return RefPtr<ProgressTimer>(ProgressTimer::create(Sprite::createWithTexture(texture.get())));
}

// Takes three vertices per triangle and adds up half the cross product of two sides. The absolute
// value makes the winding order irrelevant, but overlapping triangles count twice, which would
// show as too large an area.
double areaOf(const std::vector<DrawVertex>& v) {
    double area = 0;
    // Writing i + 2 < size avoids subtracting from an unsigned size, which would wrap around for
    // an empty list.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Point a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

struct Box {
    float minX, minY, maxX, maxY;
};

Box boundsOf(const std::vector<DrawVertex>& v) {
    // The limits start reversed, so the first vertex replaces them. An empty list returns this
    // reversed box, which fails any comparison with a real one.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const DrawVertex& vertex : v) {
        box.minX = std::min(box.minX, vertex.position.x);
        box.minY = std::min(box.minY, vertex.position.y);
        box.maxX = std::max(box.maxX, vertex.position.x);
        box.maxY = std::max(box.maxY, vertex.position.y);
    }
    return box;
}

class ProgressTimerTest : public effectstest::PoolTest {};

// The raw value is kept as set, and clamping to 0 to 100 happens just for display. An action or a
// caller can therefore still read back 150 or -20.
TEST_F(ProgressTimerTest, KeepsThePercentageSetButShowsItClamped) {
    auto timer = timerOver(100);
    ASSERT_TRUE(timer);
    const struct { float set, shown; } cases[] = {{-20, 0}, {0, 0}, {40, 40}, {100, 100}, {150, 100}};
    for (const auto& c : cases) {
        timer->setPercentage(c.set);
        EXPECT_FLOAT_EQ(timer->percentage(), c.set);
        EXPECT_FLOAT_EQ(timer->shownPercentage(), c.shown);
    }
    timer->setPercentage(150);
    EXPECT_NEAR(areaOf(timer->shownTriangles()), 100 * 100, 1e-2);
    timer->setPercentage(-5);
    // Nothing to show means no triangles at all, not triangles of zero size.
    EXPECT_TRUE(timer->shownTriangles().empty());
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    auto timer = timerOver(100);
    ASSERT_TRUE(timer);
    // The area is the same share of 10000 as the percentage, because the sweep stops at multiples
    // of an eighth of a turn, where a square divides evenly. At 12.5 the shape is one triangle
    // with two sides of 50, so 1250. The box then tells which way the sweep went, which the area
    // alone can't: 25 gives 2500 in both directions.
    const struct {
        float percent;
        bool reverse;
        double area;
        Box box;
    } cases[] = {
        {12.5f, false, 1250, {50, 50, 100, 100}}, // up to the top-right corner
        {25, false, 2500, {50, 50, 100, 100}},    // the top-right quarter
        {25, true, 2500, {0, 50, 50, 100}},       // reversed: the top-left quarter
        {50, false, 5000, {50, 0, 100, 100}},     // the right half
        {75, true, 7500, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        const auto triangles = timer->shownTriangles();
        EXPECT_NEAR(areaOf(triangles), c.area, 0.5) << c.percent << (c.reverse ? " reversed" : "");
        const Box box = boundsOf(triangles);
        EXPECT_NEAR(box.minX, c.box.minX, 1e-3) << c.percent;
        EXPECT_NEAR(box.minY, c.box.minY, 1e-3) << c.percent;
        EXPECT_NEAR(box.maxX, c.box.maxX, 1e-3) << c.percent;
        EXPECT_NEAR(box.maxY, c.box.maxY, 1e-3) << c.percent;
    }
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAtTheChangeRate) {
    auto timer = timerOver(100);
    ASSERT_TRUE(timer);
    timer->setType(ProgressTimer::Type::Bar);
    timer->setPercentage(30);
    // The midpoint is the place that stays put, and the rate says along which axes the bar grows.
    // In the last row both axes take 30%, so a 30 by 30 square sits around the centre, from 35 to
    // 65, with an area of 900 and not 3000. An axis with rate 0 stays at full length.
    const struct {
        Point midpoint, rate;
        Box box;
    } cases[] = {
        {{0, 0.5f}, {1, 0}, {0, 0, 30, 100}},     // from the left
        {{1, 0.5f}, {1, 0}, {70, 0, 100, 100}},   // from the right
        {{0.5f, 0}, {0, 1}, {0, 0, 100, 30}},     // upwards from the bottom
        {{0.5f, 0.5f}, {1, 1}, {35, 35, 65, 65}}, // both ways out of the centre
    };
    for (const auto& c : cases) {
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        const auto triangles = timer->shownTriangles();
        const Box box = boundsOf(triangles);
        EXPECT_NEAR(box.minX, c.box.minX, 1e-3);
        EXPECT_NEAR(box.minY, c.box.minY, 1e-3);
        EXPECT_NEAR(box.maxX, c.box.maxX, 1e-3);
        EXPECT_NEAR(box.maxY, c.box.maxY, 1e-3);
        EXPECT_NEAR(areaOf(triangles), (c.box.maxX - c.box.minX) * (c.box.maxY - c.box.minY), 1e-2);
    }
    // Texture coordinates follow the shown part (rows from the top).
    timer->setMidpoint({0.5f, 0});
    timer->setBarChangeRate({0, 1});
    // The bar must uncover the image, not squeeze it. Positions count up from the bottom and
    // texture rows down from the top, so the upper edge at y = 30 has to read row 0.7.
    for (const DrawVertex& v : timer->shownTriangles()) {
        EXPECT_NEAR(v.texCoord.x, v.position.x / 100, 1e-4);
        EXPECT_NEAR(v.texCoord.y, 1 - v.position.y / 100, 1e-4);
    }
}

class ProgressActionTest : public effectstest::SceneTest {};

TEST_F(ProgressActionTest, ProgressToRunsFromTheCurrentValueExceptFromFull) {
    // A full timer restarts from 0, so a repeated fill runs again. 130 counts as full as well: the
    // run goes from 0 to 60 and stands at 30 halfway, where starting from 130 would give 95.
    const struct {
        float start, target, atHalf;
    } cases[] = {
        {40, 100, 70},  // from where it is
        {100, 100, 50}, // full: starts over from 0
        {130, 60, 30},  // over-full counts as full
        {0, 100, 50},
    };
    for (const auto& c : cases) {
        // Each row uses a new timer and takes it out again at the end, so no value or action
        // carries over.
        auto timer = timerOver(50);
        scene->addChild(timer.get());
        timer->setPercentage(c.start);
        timer->runAction(ProgressTo::create(1.0f, c.target));
        // Thirty frames are half of the one-second action.
        frames(30);
        EXPECT_NEAR(timer->percentage(), c.atHalf, 1e-3) << "from " << c.start;
        frames(30);
        // The end value must be hit exactly, with no remainder from adding up frame times.
        EXPECT_FLOAT_EQ(timer->percentage(), c.target) << "from " << c.start;
        EXPECT_EQ(timer->numberOfRunningActions(), 0u);
        timer->removeFromParent();
    }
}

TEST_F(ProgressActionTest, ProgressFromToIgnoresTheCurrentValue) {
    auto timer = timerOver(50);
    scene->addChild(timer.get());
    timer->setPercentage(90);
    // The 90 set before must have no influence: after 1 of 2 seconds the value is halfway from 20
    // to 80, which is 50.
    timer->runAction(ProgressFromTo::create(2.0f, 20, 80));
    frames(60);
    EXPECT_NEAR(timer->percentage(), 50, 1e-3);
    frames(60);
    EXPECT_FLOAT_EQ(timer->percentage(), 80);
}

TEST_F(ProgressActionTest, OnANodeThatIsNoTimerNothingHappens) {
    effectstest::CollectingLogSink logs;
    RefPtr<engine::Node> node(engine::Node::create());
    scene->addChild(node.get());
    node->runAction(ProgressTo::create(0.5f, 100));
    // Forty frames go past the 0.5 s the action lasts, so both its updates and its end run on a
    // plain node. One log line in total shows that the complaint isn't repeated each frame.
    frames(40);
    EXPECT_EQ(logs.countContaining("not a ProgressTimer"), 1u);
}

} // namespace
