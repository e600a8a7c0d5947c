/*
 * Checks the value types for points, rectangles and affine transforms, and the letterbox
 * calculation, with fixed numbers and no scene or renderer. Most tests walk a table of inputs,
 * with edge cases beside the plain ones: borders that count as inside, boxes without area, a zero
 * vector, transforms that cannot be undone and window areas of no size. The tests share no state,
 * so they can run in any order.
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::Point;
using engine::Rect;
using engine::Size;

TEST(Geometry, RectEdgesCountAsInside) {
    // Origin and size, not two corners: the box spans x 10 to 40 and y 20 to 60, so (40, 60) is
    // its far corner.
    Rect r(10, 20, 30, 40);
    struct Case {
        Point p;
        bool inside;
    };
    const Case cases[] = {{{10, 20}, true},     {{40, 60}, true},      {{25, 40}, true},
                          {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{20, 60.01f}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Geometry, RectWithoutAreaContainsNoPoint) {
    // A node scaled to nothing has such a box, at its own point.
    const Rect cases[] = {Rect(50, 60, 0, 0), Rect(50, 60, 0, 40), Rect(50, 60, 30, 0)};
    for (const Rect& r : cases)
        for (Point p : {Point(50, 60), Point(50, 70), Point(60, 60)})
            EXPECT_FALSE(r.containsPoint(p)) << r.size.width << "x" << r.size.height << " at " << p.x << "," << p.y;
}

TEST(Geometry, RectsTouchingAtAnEdgeIntersect) {
    Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.intersectsRect(Rect(10, 10, 5, 5)));
    // Its right edge is -5 + 5 = 0, which is just the left edge of a.
    EXPECT_TRUE(a.intersectsRect(Rect(-5, 3, 5, 1)));
    EXPECT_FALSE(a.intersectsRect(Rect(10.5f, 0, 5, 5)));
}

TEST(Geometry, VectorHelpers) {
    EXPECT_FLOAT_EQ(Point(3, 4).length(), 5.0f);
    EXPECT_FLOAT_EQ(Point(1, 1).distance(Point(4, 5)), 5.0f);
    EXPECT_EQ(Point(0, 0).midpoint(Point(4, -2)), Point(2, -1));
    // Dividing by the length would give 0/0 here, so a zero vector has to come back as zero
    // instead of NaN.
    Point zero = Point().normalized();
    EXPECT_EQ(zero, Point(0, 0));
    EXPECT_FALSE(std::isnan(zero.x));
    Point n = Point(0, -3).normalized();
    EXPECT_FLOAT_EQ(n.y, -1.0f);
}

TEST(Geometry, TransformInverseRoundTrips) {
    // The determinant is 0.5 * 2 - 0.8 * -1.2 = 1.96, well away from zero, so float rounding stays
    // inside the tolerance.
    engine::AffineTransform t{0.5f, 0.8f, -1.2f, 2.0f, 30, -7};
    Point p(12, 34);
    Point back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Geometry, TransformWithoutInverseSendsEveryPointOutsideTheOriginBox) {
    using engine::AffineTransform;
    struct Case {
        const char* what;
        AffineTransform t;
        bool invertible;
    };
    const float nan = std::nanf("");
    // Invertibility hangs on a * d - b * c. The turned row gives 0.7 * 0 - (-0.7 * 0) = 0, while
    // the tiny one gives about 1e-40, so comparing against a small threshold would wrongly reject
    // it.
    const Case cases[] = {
        {"scaled to 0", {0, 0, 0, 0, 50, 60}, false},
        {"x scaled to 0", {0, 0, 0, 2, 50, 60}, false},
        {"y scaled to 0 and turned", {0.7f, -0.7f, 0, 0, 5, 5}, false},
        {"not a number", {nan, 0, 0, 1, 0, 0}, false},
        {"tiny but whole", {1e-20f, 0, 0, 1e-20f, 0, 0}, true},
        {"plain", {2, 0, 0, 3, -4, 5}, true},
    };
    const Rect box(0, 0, 400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.t.isInvertible(), c.invertible);
        if (c.invertible) continue;
        const AffineTransform inverse = c.t.inverted();
        for (Point p : {Point(0, 0), Point(50, 60), Point(200, 150), Point(-3, 1e6f)}) {
            const Point q = inverse.apply(p);
            EXPECT_FALSE(box.containsPoint(q));
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
            EXPECT_EQ(q, engine::kUnreachablePoint);
        }
    }
}

TEST(Geometry, LetterboxKeepsTheShapeAndCentresIt) {
    struct Case {
        Size area;
        Rect fitted;
    };
    const Size design(768, 1024);
    // The smaller of the two scales wins: 900 x 500 gives 500 / 1024, so the width is 375 and the
    // bars share 525. Half of that, 262.5, is rounded down to 262.
    const Case cases[] = {
        {{768, 1024}, {0, 0, 768, 1024}},  // the design's own shape: no bars
        {{900, 500}, {262, 0, 375, 500}},  // wide: bars left and right
        {{600, 1000}, {0, 100, 600, 800}}, // tall: bars top and bottom
        {{1537, 1024}, {384, 0, 768, 1024}},
        {{577, 768}, {0, 0, 576, 768}}, // a pixel too wide: the odd one goes right
        {{0, 768}, {}},
        {{-5, 768}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.width) + "x" + std::to_string(c.area.height));
        EXPECT_EQ(engine::letterboxed(c.area, design), c.fitted);
    }
    EXPECT_EQ(engine::letterboxed({800, 600}, {}), Rect());
}
