/*
 * Moves a ProgressTimer's percentage in a straight line over an action's duration. Starting an
 * action finds the timer by a checked cast and keeps the pointer; each update then writes one
 * blended percentage through it. When the target is of another kind the pointer is null and
 * updates do nothing.
 */
#include "engine/effects/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/effects/ProgressTimer.h"

namespace engine {

namespace {

ProgressTimer* timerOf(Node* target, const char* actionName) {
    // A null target gives null here too, but without the log line.
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (target && !timer)
        log("%s runs on a %s, not a ProgressTimer: nothing changes", actionName, target->typeName().c_str());
    return timer;
}

} // namespace

ProgressTo* ProgressTo::create(float durationSeconds, float percent) {
    return createObject<ProgressTo>(durationSeconds, percent);
}

bool ProgressTo::init(float durationSeconds, float percent) {
    m_to = percent;
    return initWithDuration(durationSeconds);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = timerOf(target, "ProgressTo");
    if (!m_timer) return;
    m_from = m_timer->percentage();
    // Otherwise a run to 100 on a full timer would stand still. A timer at 130 also restarts from
    // 0; one at 99 goes on from 99.
    if (m_from >= 100.0f) m_from = 0.0f;
}

void ProgressTo::update(float progress) {
    if (m_timer) m_timer->setPercentage(m_from + (m_to - m_from) * progress);
}

ProgressFromTo* ProgressFromTo::create(float durationSeconds, float fromPercent, float toPercent) {
    return createObject<ProgressFromTo>(durationSeconds, fromPercent, toPercent);
}

bool ProgressFromTo::init(float durationSeconds, float fromPercent, float toPercent) {
    m_from = fromPercent;
    m_to = toPercent;
    return initWithDuration(durationSeconds);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = timerOf(target, "ProgressFromTo");
}

void ProgressFromTo::update(float progress) {
    if (m_timer) m_timer->setPercentage(m_from + (m_to - m_from) * progress);
}

} // namespace engine
