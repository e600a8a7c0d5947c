/*
 * ScaleTo reads the node's x and y scale at start and blends each axis linearly to its end value
 * on every update. ScaleBy reuses that update and only works out new end values at start.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float durationSeconds, float scale) {
    return createObject<ScaleTo>(durationSeconds, scale, scale);
}

ScaleTo* ScaleTo::create(float durationSeconds, float scaleX, float scaleY) {
    return createObject<ScaleTo>(durationSeconds, scaleX, scaleY);
}

bool ScaleTo::init(float durationSeconds, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(durationSeconds);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_startX = target->scaleX();
    m_startY = target->scaleY();
}

void ScaleTo::update(float progress) {
    if (Node* node = target())
        node->setScale(m_startX + (m_endX - m_startX) * progress, m_startY + (m_endY - m_startY) * progress);
}

ScaleBy* ScaleBy::create(float durationSeconds, float factor) {
    return createObject<ScaleBy>(durationSeconds, factor, factor);
}

ScaleBy* ScaleBy::create(float durationSeconds, float factorX, float factorY) {
    return createObject<ScaleBy>(durationSeconds, factorX, factorY);
}

bool ScaleBy::init(float durationSeconds, float factorX, float factorY) {
    m_factorX = factorX;
    m_factorY = factorY;
    // ScaleTo::init is not used, because the end values are known only once the action starts.
    return initWithDuration(durationSeconds);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must come after the base start, which reads the node's current scale: from 2 with factor 1.5
    // the end is 3. A second run from there goes from 3 to 4.5.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

} // namespace engine
