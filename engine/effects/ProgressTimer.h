#pragma once

#include "engine/scene/Sprite.h"

#include <vector>

namespace engine {

struct DrawVertex;

// Shows part of a sprite by a percentage: a radial sweep or a growing bar.
// The timer has the sprite's content size and is anchored at its centre; the
// sprite is held, not added as a child.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* sprite() const { return m_sprite.get(); }
    // Takes the new sprite's content size.
    void setSprite(Sprite* sprite);

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }

    // The value as set (any number); drawing clamps it to 0-100.
    float percentage() const { return m_percentage; }
    void setPercentage(float percent) { m_percentage = percent; }
    float shownPercentage() const;

    // Radial: sweeps clockwise from 12 o'clock, counter-clockwise when reversed.
    bool isReverseDirection() const { return m_reverseDirection; }
    void setReverseDirection(bool reverse) { m_reverseDirection = reverse; }

    // Fractions of the content size. Radial: the sweep's centre. Bar: where the
    // bar grows from (0, y: from the left; 1, y: from the right; 0.5: both ways).
    Point midpoint() const { return m_midpoint; }
    void setMidpoint(Point midpoint);
    // Bar: how much each axis follows the percentage (0 shows that axis whole).
    Point barChangeRate() const { return m_barChangeRate; }
    void setBarChangeRate(Point rate) { m_barChangeRate = rate; }

    // The shown area's triangles in the timer's node space, with texture
    // coordinates (what draw() sends, before the world transform).
    std::vector<DrawVertex> shownTriangles() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    std::string typeName() const override { return "ProgressTimer"; }
    std::string describeContent() const override { return m_sprite ? m_sprite->describeContent() : std::string(); }

private:
    void appendRadial(std::vector<DrawVertex>& out, float fraction) const;
    void appendBar(std::vector<DrawVertex>& out, float fraction) const;
    DrawVertex vertexAt(Point nodePoint) const;

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    bool m_reverseDirection = false;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1, 1};
};

} // namespace engine
