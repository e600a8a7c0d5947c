/*
 * Both rotations read the node's angle when they start and then write that start plus a share of
 * the turn on each update, so a rotation set from elsewhere in between is overwritten. RotateTo
 * first folds its angles to find the shorter turn, while RotateBy uses its delta as given, full
 * turns included.
 */
#include "engine/actions/RotateActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float durationSeconds, float degrees) {
    return createObject<RotateTo>(durationSeconds, degrees);
}

bool RotateTo::init(float durationSeconds, float degrees) {
    m_end = degrees;
    return initWithDuration(durationSeconds);
}

void RotateTo::shortestTurn(float startDegrees, float endDegrees, float& foldedStart, float& difference) {
    // fmod keeps the sign, so the start lands in (−360, 360).
    foldedStart = std::fmod(startDegrees, 360.0f);
    // From 350 to 10 the raw difference is −340, which becomes 20, so the node ends at 370. An
    // exact half turn, 180 or −180, keeps its sign.
    float d = std::fmod(endDegrees - foldedStart, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d < -180.0f)
        d += 360.0f;
    difference = d;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) shortestTurn(target->rotation(), m_end, m_start, m_difference);
}

void RotateTo::update(float progress) {
    if (Node* node = target()) node->setRotation(m_start + m_difference * progress);
}

RotateBy* RotateBy::create(float durationSeconds, float deltaDegrees) {
    return createObject<RotateBy>(durationSeconds, deltaDegrees);
}

bool RotateBy::init(float durationSeconds, float deltaDegrees) {
    m_delta = deltaDegrees;
    return initWithDuration(durationSeconds);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->rotation();
}

void RotateBy::update(float progress) {
    if (Node* node = target()) node->setRotation(m_start + m_delta * progress);
}

} // namespace engine
