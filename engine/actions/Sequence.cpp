#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createObject<Sequence>(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logText("Sequence: a null action was skipped");
            continue;
        }
        m_actions.emplace_back(action);
        m_startSeconds.push_back(total);
        total += action->duration();
    }
    if (m_actions.empty()) logText("Sequence: no actions; it completes at once");
    return initWithTotalDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) m_actions[m_current]->stop();
    m_currentStarted = false;
    CompositeAction::stop();
}

void Sequence::updateToTime(double seconds) {
    while (m_current < m_actions.size()) {
        FiniteTimeAction& action = *m_actions[m_current];
        if (!m_currentStarted) {
            action.startWithTarget(target());
            m_currentStarted = true;
        }
        double local = seconds - m_startSeconds[m_current];
        bool complete = reachesEnd(local, action.duration());
        updateActionAtTime(action, complete ? action.duration() : local);
        if (stepCancelled() || !complete) return;
        action.stop();
        m_currentStarted = false;
        ++m_current;
    }
}

} // namespace engine
