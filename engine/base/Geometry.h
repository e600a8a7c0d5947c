#pragma once

#include <cmath>

namespace engine {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(Point o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(Point o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Point&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Point o) const { return (*this - o).length(); }
    Point midpoint(Point o) const { return {(x + o.x) * 0.5f, (y + o.y) * 0.5f}; }
    // A zero vector stays zero.
    Point normalized() const {
        float len = length();
        return len > 0.0f ? Point{x / len, y / len} : Point{};
    }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }

    // Edges count as inside. A box without area (zero width or height, as
    // a node scaled to nothing has) contains no point, not even its corner.
    bool containsPoint(Point p) const {
        return size.width > 0 && size.height > 0 && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges count as intersecting.
    bool intersectsRect(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Where converting into the space of a node that covers no area lands: finite
// (arithmetic on it stays finite) and left of and below any box placed at the
// origin, such as a node's (0, 0, width, height).
inline constexpr Point kUnreachablePoint{-1.0e7f, -1.0e7f};

// 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this ∘ other): applies `other` first, then this.
    AffineTransform concat(const AffineTransform& other) const;
    // False when the transform collapses the plane onto a line or a point (a
    // node scaled to 0 on some axis, here or in a parent) or holds a value
    // that is not finite.
    bool isInvertible() const;
    // The inverse. A transform that is not invertible has none: its
    // "inverse" sends every point to kUnreachablePoint, so a hit test in the
    // space of a collapsed node never succeeds (it covers no area) and the
    // difference of two converted points is zero (a drag moves nothing).
    AffineTransform inverted() const;
    // Axis-aligned box of a rect through this transform.
    Rect applyToRect(const Rect& r) const;
};

// The largest rectangle of `content`'s shape that fits centred in `area`, in
// whole units with the origin at the area's top left; what is left of the
// area are the bars (left and right, or top and bottom). Empty when either
// size is.
Rect letterboxed(Size area, Size content);

} // namespace engine
