#include "engine/actions/CompositeAction.h"

#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Within the time slack of 0 or of the end counts as that point.
double snappedToEnds(double seconds, double durationSeconds) {
    if (std::abs(seconds - durationSeconds) <= kActionTimeSlackSeconds) return durationSeconds;
    if (std::abs(seconds) <= kActionTimeSlackSeconds) return 0.0;
    return seconds;
}

} // namespace

void updateActionAtTime(FiniteTimeAction& action, double seconds) {
    if (CompositeAction* composite = action.asComposite()) {
        composite->setTime(seconds);
        return;
    }
    const double d = action.duration();
    if (d <= 0.0) {
        action.update(1.0f);
        return;
    }
    action.update(static_cast<float>(snappedToEnds(seconds, d) / d));
}

bool CompositeAction::initWithTotalDuration(double totalSeconds) {
    m_totalSeconds = std::max(totalSeconds, 0.0);
    return initWithDuration(static_cast<float>(m_totalSeconds));
}

void CompositeAction::step(float dtSeconds) {
    m_stepping = true;
    ActionInterval::step(dtSeconds); // calls update() with elapsed() already advanced
    m_stepping = false;
}

void CompositeAction::update(float progress) {
    if (m_stepping)
        // The last step may run past the end by part of a frame.
        setTime(std::min(elapsed(), m_totalSeconds));
    else if (progress == 1.0f)
        setTime(m_totalSeconds);
    else
        // From an ease, possibly below 0 or above 1.
        setTime(static_cast<double>(progress) * m_totalSeconds);
}

void CompositeAction::setTime(double seconds) {
    updateToTime(snappedToEnds(seconds, m_totalSeconds));
}

bool CompositeAction::stepCancelled() {
    return ActionManager::currentStepCancelled();
}

} // namespace engine
