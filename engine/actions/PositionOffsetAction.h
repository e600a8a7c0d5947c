#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Base of the position actions (move, jump). Position actions add up: each
// update moves the node by the change of the action's own offset since its
// last update, on top of wherever the node is now. So a move and a jump in
// one spawn slide and hop, and a jump-by (0, 0) loop hops in place wherever
// the game moves the node meanwhile.
//
// Kept as "the node's position less our offset", so that a node nothing else
// moves lands exactly on its end position.
class PositionOffsetAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    struct Offset {
        double x = 0.0;
        double y = 0.0;
    };
    // The offset from the start at `progress` (eases may pass values outside
    // [0, 1]); (0, 0) at progress 0.
    virtual Offset offsetAt(float progress) const = 0;

private:
    double m_baseX = 0.0; // where the node would be without this action
    double m_baseY = 0.0;
    Point m_lastWritten; // the position this action set last
};

} // namespace engine
