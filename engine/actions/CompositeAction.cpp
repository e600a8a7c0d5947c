#include "engine/actions/CompositeAction.h"

#include "engine/actions/ActionManager.h"

#include <algorithm>

namespace engine {

void updateActionAtTime(FiniteTimeAction& action, double seconds) {
    if (auto* composite = dynamic_cast<CompositeAction*>(&action)) {
        composite->setTime(seconds);
        return;
    }
    double d = action.duration();
    float progress = 1.0f;
    if (d > 0.0 && !reachesEnd(seconds, d)) progress = static_cast<float>(std::max(seconds, 0.0) / d);
    action.update(progress);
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
    if (progress >= 1.0f)
        setTime(m_totalSeconds);
    else if (m_stepping)
        setTime(elapsed());
    else
        setTime(static_cast<double>(progress) * m_totalSeconds);
}

void CompositeAction::setTime(double seconds) {
    if (reachesEnd(seconds, m_totalSeconds)) seconds = m_totalSeconds;
    updateToTime(std::max(seconds, 0.0));
}

bool CompositeAction::stepCancelled() {
    return ActionManager::currentStepCancelled();
}

} // namespace engine
