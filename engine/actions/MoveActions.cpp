/*
 * Both moves come down to an offset that grows linearly with progress: MoveBy gets its delta up
 * front, while MoveTo works its delta out from the node's position when it starts.
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float durationSeconds, Point delta) {
    return createObject<MoveBy>(durationSeconds, delta);
}

bool MoveBy::init(float durationSeconds, Point delta) {
    setDelta(delta.x, delta.y);
    return initWithDuration(durationSeconds);
}

MoveBy::Offset MoveBy::offsetAt(float progress) const {
    return {m_dx * progress, m_dy * progress};
}

MoveTo* MoveTo::create(float durationSeconds, Point position) {
    return createObject<MoveTo>(durationSeconds, position);
}

bool MoveTo::init(float durationSeconds, Point position) {
    m_end = position;
    // The delta stays zero until a start with a node computes the real one.
    return MoveBy::init(durationSeconds, Point());
}

void MoveTo::startWithTarget(Node* target) {
    // Measured afresh on each start: a node at x 30 with end x 100 gets 70, one already there gets
    // 0.
    if (target)
        setDelta(static_cast<double>(m_end.x) - target->positionX(),
                 static_cast<double>(m_end.y) - target->positionY());
    MoveBy::startWithTarget(target);
}

} // namespace engine
