#pragma once

#include "engine/actions/PositionOffsetAction.h"

namespace engine {

// Moves the node by `delta` in `jumps` hops of `heightPoints`. The offset at
// progress t is (dx·t, dy·t + 4·h·f·(1 − f)) with f the fractional part of
// t·jumps, so each hop is a parabola and the node lands exactly at t = 1.
// Adds up with other position actions.
class JumpBy : public PositionOffsetAction {
public:
    static JumpBy* create(float durationSeconds, Point delta, float heightPoints, int jumps);
    bool init(float durationSeconds, Point delta, float heightPoints, int jumps);
    Point delta() const { return Point(static_cast<float>(m_dx), static_cast<float>(m_dy)); }
    float height() const { return m_height; }
    int jumps() const { return m_jumps; }

protected:
    Offset offsetAt(float progress) const override;
    void setDelta(double dx, double dy) {
        m_dx = dx;
        m_dy = dy;
    }

private:
    // Doubles, so a JumpTo's end minus start adds back to the end exactly.
    double m_dx = 0.0;
    double m_dy = 0.0;
    float m_height = 0.0f;
    int m_jumps = 1;
};

// Jumps the node to `position`: the distance is taken from where the node is
// when the action starts, then applied as a JumpBy.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float durationSeconds, Point position, float heightPoints, int jumps);
    bool init(float durationSeconds, Point position, float heightPoints, int jumps);
    void startWithTarget(Node* target) override;

private:
    Point m_end;
};

} // namespace engine
