/*
 * Composes, inverts and applies 2D affine transforms, and fits one size inside another. Both the
 * invertibility test and the inversion go through inverseOf, so they can't disagree about which
 * transforms count as collapsed.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

namespace engine {

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    AffineTransform r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The other transform's offset passes through this one's linear part before this offset is
    // added: moving by 10 after a scale of 2 takes x = 1 to 12.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

namespace {

// The determinant in double precision: float products of tiny scales
// (1e-30 × 1e-30) underflow to 0 although the transform is invertible.
double determinantOf(const AffineTransform& t) {
    return static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
}

bool allFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The inverse, or nothing when the transform collapses the plane.
std::optional<AffineTransform> inverseOf(const AffineTransform& t) {
    if (!allFinite({t.a, t.b, t.c, t.d, t.tx, t.ty})) return std::nullopt;
    const double det = determinantOf(t);
    if (det == 0.0 || !std::isfinite(det)) return std::nullopt;
    const double inv = 1.0 / det;
    const double entries[6] = {
        t.d * inv,
        -t.b * inv,
        -t.c * inv,
        t.a * inv,
        (static_cast<double>(t.c) * t.ty - static_cast<double>(t.d) * t.tx) * inv,
        (static_cast<double>(t.b) * t.tx - static_cast<double>(t.a) * t.ty) * inv,
    };
    // Entries beyond float range would turn points into infinities.
    for (double v : entries)
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return std::nullopt;
    return AffineTransform{static_cast<float>(entries[0]), static_cast<float>(entries[1]),
                           static_cast<float>(entries[2]), static_cast<float>(entries[3]),
                           static_cast<float>(entries[4]), static_cast<float>(entries[5])};
}

} // namespace

bool AffineTransform::isInvertible() const {
    return inverseOf(*this).has_value();
}

AffineTransform AffineTransform::inverted() const {
    return inverseOf(*this).value_or(AffineTransform{0, 0, 0, 0, kUnreachablePoint.x, kUnreachablePoint.y});
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                  apply({r.maxX(), r.maxY()})};
    // Rotation can make any corner the extreme one, so all four are compared. A quarter turn (b =
    // 1, c = -1, a = d = 0) takes the box (0, 0, 2, 1) to (-1, 0, 1, 2).
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect letterboxed(Size area, Size content) {
    // Written as a negated test so that NaN sizes also give the empty rectangle.
    if (!(area.width > 0 && area.height > 0 && content.width > 0 && content.height > 0)) return {};
    const float scale = std::min(area.width / content.width, area.height / content.height);
    // Rounding up could pass a fractional area: 100.6 rounds to 101, and the floor holds it to
    // 100. For content 480 × 320 in 1000 × 700 the scale is about 2.083, giving 1000 × 667 at (0,
    // 16); the odd unit goes to the far bar.
    const float width = std::min(std::round(content.width * scale), std::floor(area.width));
    const float height = std::min(std::round(content.height * scale), std::floor(area.height));
    return {std::floor((area.width - width) / 2), std::floor((area.height - height) / 2), width, height};
}

} // namespace engine
