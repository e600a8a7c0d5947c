#pragma once

#include "engine/actions/PositionOffsetAction.h"

namespace engine {

// Moves the node by `delta` points over the duration (adds up with other
// position actions).
class MoveBy : public PositionOffsetAction {
public:
    static MoveBy* create(float durationSeconds, Point delta);
    bool init(float durationSeconds, Point delta);
    Point delta() const { return Point(static_cast<float>(m_dx), static_cast<float>(m_dy)); }

protected:
    Offset offsetAt(float progress) const override;
    void setDelta(double dx, double dy) {
        m_dx = dx;
        m_dy = dy;
    }

private:
    // Doubles, so a MoveTo's end minus start adds back to the end exactly.
    double m_dx = 0.0;
    double m_dy = 0.0;
};

// Moves the node to `position`: the distance is taken from where the node is
// when the action starts, then applied as a MoveBy.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float durationSeconds, Point position);
    bool init(float durationSeconds, Point position);
    void startWithTarget(Node* target) override;

private:
    Point m_end;
};

} // namespace engine
