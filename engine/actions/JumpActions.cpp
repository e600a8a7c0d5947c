/*
 * Computes a hopping path as an offset from the start, using progress alone. JumpBy fixes its
 * delta in init, while JumpTo works it out from the node's position at each start and reuses the
 * same offset formula.
 */
#include "engine/actions/JumpActions.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

JumpBy* JumpBy::create(float durationSeconds, Point delta, float heightPoints, int jumps) {
    return createObject<JumpBy>(durationSeconds, delta, heightPoints, jumps);
}

bool JumpBy::init(float durationSeconds, Point delta, float heightPoints, int jumps) {
    if (jumps < 0) {
        log("JumpBy: %d jumps makes no sense; it slides without hopping", jumps);
        jumps = 0;
    }
    setDelta(delta.x, delta.y);
    m_height = heightPoints;
    m_jumps = jumps;
    return initWithDuration(durationSeconds);
}

// Delta (100, 0), height 50 and 2 jumps at 0.25 give hops 0.5 and f 0.5, so the offset is (25,
// 50), the top of the first hop. Zero jumps keep f at 0: a straight slide.
JumpBy::Offset JumpBy::offsetAt(float progress) const {
    double t = progress;
    double hops = t * m_jumps;
    double f = hops - std::floor(hops); // 0 at t = 1: lands exactly
    double hop = 4.0 * m_height * f * (1.0 - f);
    return {m_dx * t, m_dy * t + hop};
}

JumpTo* JumpTo::create(float durationSeconds, Point position, float heightPoints, int jumps) {
    return createObject<JumpTo>(durationSeconds, position, heightPoints, jumps);
}

bool JumpTo::init(float durationSeconds, Point position, float heightPoints, int jumps) {
    m_end = position;
    // The empty delta is a placeholder until startWithTarget replaces it.
    return JumpBy::init(durationSeconds, Point(), heightPoints, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    if (target)
        setDelta(static_cast<double>(m_end.x) - target->positionX(),
                 static_cast<double>(m_end.y) - target->positionY());
    JumpBy::startWithTarget(target);
}

} // namespace engine
