/*
 * Turns a percentage into the triangles that show that share of a sprite. shownTriangles() clamps
 * the percentage to a fraction and hands it to the radial or the bar builder, and both make their
 * vertices through vertexAt(), which maps node points into the sprite's texture. draw() then adds
 * the world transform and the tint and sends one batch. The sprite's size is copied when it is
 * set, whereas its texture, rectangle, flips, colour and opacity are read at each draw.
 */
#include "engine/effects/ProgressTimer.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Multiplies two 0-255 shares, adding 127 so the division rounds to nearest: 200 and 130 give
// 26127 / 255 = 102, where plain truncation would give 101. A factor of 255 leaves the other value
// unchanged.
uint8_t multiplied(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    if (timer) timer->release();
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite given");
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite.reset(sprite);
    setContentSize(sprite ? sprite->contentSize() : Size());
}

float ProgressTimer::shownPercentage() const {
    // Negated because a comparison with NaN is false: NaN ends up here instead of reaching
    // std::min.
    if (!(m_percentage > 0)) return 0; // also NaN
    return std::min(m_percentage, 100.0f);
}

void ProgressTimer::setMidpoint(Point midpoint) {
    m_midpoint = Point(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

DrawVertex ProgressTimer::vertexAt(Point p) const {
    DrawVertex vertex;
    vertex.position = p;
    const Size size = contentSize();
    float fx = size.width > 0 ? p.x / size.width : 0;
    float fy = size.height > 0 ? 1.0f - p.y / size.height : 0; // from the top, as texture rows go
    Texture2D* texture = m_sprite ? m_sprite->texture() : nullptr;
    // Without a texture the vertex still has its position, so the shape keeps its outline.
    if (!texture) return vertex;
    // Flips mirror the fraction before it is mapped, so the result stays inside the sprite's own
    // rectangle and can't reach a neighbour on a shared texture.
    if (m_sprite->isFlipX()) fx = 1.0f - fx;
    if (m_sprite->isFlipY()) fy = 1.0f - fy;
    // As the sprite draws it: the part of its rectangle the texture covers.
    const Size textureSize = texture->size();
    const Rect source = clipSourceToTexture(m_sprite->textureRect(), textureSize);
    if (textureSize.width > 0 && textureSize.height > 0) {
        // For a rectangle 64 wide starting at x 64 on a texture 256 wide, a point a quarter of the
        // way across gives (64 + 0.25 * 64) / 256 = 0.3125.
        vertex.texCoord = Point((source.minX() + fx * source.size.width) / textureSize.width,
                                (source.minY() + fy * source.size.height) / textureSize.height);
    }
    return vertex;
}

void ProgressTimer::appendRadial(std::vector<DrawVertex>& out, float fraction) const {
    const Size size = contentSize();
    const Point centre(m_midpoint.x * size.width, m_midpoint.y * size.height);
    const float sign = m_reverseDirection ? -1.0f : 1.0f;
    // Angles run from 12 o'clock, clockwise (counter-clockwise when reversed).
    auto direction = [sign](float angle) { return Point(sign * std::sin(angle), std::cos(angle)); };
    // Walks from the centre along the angle to the nearest edge: each axis gives the distance to
    // the edge it heads for, and the smallest wins. Components near zero are left out to avoid
    // dividing by them. In a 100 x 100 area with its centre in the middle, angle 0 gives t = 50
    // and the point (50, 100); 45 degrees gives t of about 70.7 and the corner (100, 100).
    auto boundaryPoint = [&](float angle) {
        const Point d = direction(angle);
        constexpr float kTiny = 1e-6f;
        float t = std::numeric_limits<float>::infinity();
        if (d.x > kTiny) t = std::min(t, (size.width - centre.x) / d.x);
        if (d.x < -kTiny) t = std::min(t, -centre.x / d.x);
        if (d.y > kTiny) t = std::min(t, (size.height - centre.y) / d.y);
        if (d.y < -kTiny) t = std::min(t, -centre.y / d.y);
        if (!std::isfinite(t)) return centre;
        const Point p = centre + d * t;
        // Rounding can put the point slightly outside; the clamp keeps it on the area.
        return Point(std::clamp(p.x, 0.0f, size.width), std::clamp(p.y, 0.0f, size.height));
    };

    const float sweep = fraction * kTwoPi;
    // Between two neighbouring angles of this list the swept boundary is one
    // straight edge, so one triangle from the centre covers it exactly.
    std::vector<float> angles{0.0f, sweep};
    // Corners inside the sweep must be vertices, or a triangle would cut them off. At 50% with a
    // central midpoint on a square, the corners at 45 and 135 degrees are added, giving three
    // triangles: 0-45, 45-135 and 135-180.
    for (Point corner : {Point(0, 0), Point(size.width, 0), Point(0, size.height), Point(size.width, size.height)}) {
        const Point v = corner - centre;
        // A midpoint on this very corner has no direction to it.
        if (v.x == 0 && v.y == 0) continue;
        // The arguments are x then y, not the usual order, so the angle is measured from 12
        // o'clock as in direction(). Negative results are shifted up a full turn: -45 degrees
        // becomes 315.
        float angle = std::atan2(sign * v.x, v.y);
        if (angle < 0) angle += kTwoPi;
        if (angle > 0 && angle < sweep) angles.push_back(angle);
    }
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // Equal angles would only add a triangle without area.
        if (angles[i + 1] <= angles[i]) continue;
        out.push_back(vertexAt(centre));
        out.push_back(vertexAt(boundaryPoint(angles[i])));
        out.push_back(vertexAt(boundaryPoint(angles[i + 1])));
    }
}

void ProgressTimer::appendBar(std::vector<DrawVertex>& out, float fraction) const {
    const Size size = contentSize();
    // Per axis, the shown share of the length; it grows out of the midpoint
    // towards both ends in proportion to the room on each side.
    auto extent = [fraction](float midpoint, float rate) {
        // With rate 1 and fraction 0.25 a quarter is shown: from 0.375 to 0.625 for midpoint 0.5,
        // from 0 to 0.25 for midpoint 0. Rate 0.5 shows 1 - 0.5 * 0.75 = 0.625 of the axis.
        const float shown = 1.0f - std::clamp(rate, 0.0f, 1.0f) * (1.0f - fraction);
        return std::make_pair(midpoint * (1.0f - shown), midpoint + (1.0f - midpoint) * shown);
    };
    const auto [x0, x1] = extent(m_midpoint.x, m_barChangeRate.x);
    const auto [y0, y1] = extent(m_midpoint.y, m_barChangeRate.y);
    if (!(x1 > x0) || !(y1 > y0)) return;
    const Point bottomLeft(x0 * size.width, y0 * size.height);
    const Point bottomRight(x1 * size.width, y0 * size.height);
    const Point topLeft(x0 * size.width, y1 * size.height);
    const Point topRight(x1 * size.width, y1 * size.height);
    // Two triangles that share the diagonal from bottom left to top right.
    for (Point p : {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft})
        out.push_back(vertexAt(p));
}

std::vector<DrawVertex> ProgressTimer::shownTriangles() const {
    std::vector<DrawVertex> vertices;
    const Size size = contentSize();
    const float fraction = shownPercentage() / 100.0f;
    // The builders rely on this check: they get a fraction above 0 and at most 1, and a size
    // positive on both axes.
    if (fraction <= 0 || !(size.width > 0) || !(size.height > 0)) return vertices;
    if (m_type == Type::Radial)
        appendRadial(vertices, fraction);
    else
        appendBar(vertices, fraction);
    return vertices;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    // A sprite whose rectangle lies off its texture draws nothing; so does its timer.
    Texture2D* texture = m_sprite ? m_sprite->texture() : nullptr;
    if (texture && clipSourceToTexture(m_sprite->textureRect(), texture->size()).size.width <= 0) return;
    std::vector<DrawVertex> vertices = shownTriangles();
    if (vertices.empty()) return;
    const Color3B own = color();
    const Color3B spriteColour = m_sprite ? m_sprite->color() : Color3B::white();
    const uint8_t spriteOpacity = m_sprite ? m_sprite->opacity() : 255;
    const Color4B colour{multiplied(own.r, spriteColour.r), multiplied(own.g, spriteColour.g),
                         multiplied(own.b, spriteColour.b), multiplied(opacity(), spriteOpacity)};
    // The vertices are this call's own copy, so they can be changed in place.
    for (DrawVertex& vertex : vertices) {
        vertex.position = toWorld.apply(vertex.position);
        vertex.color = colour;
    }
    renderer.drawTriangles(texture, vertices.data(), vertices.size(), BlendMode::Alpha);
}

} // namespace engine
