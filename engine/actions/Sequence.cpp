/*
 * Init lays the members end to end by recording when each one starts, and updateToTime then moves
 * m_current to the member that holds the given time. It first walks back, rewinding members the
 * time has left, then forward, starting members when first reached and completing those it passes.
 * The started flags last for the whole run, so stop() reaches every member that was begun, not
 * just the current one.
 */
#include "engine/actions/Sequence.h"

#include "engine/base/Log.h"

#include <algorithm>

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
    m_started.assign(m_actions.size(), false);
}

void Sequence::stop() {
    for (std::size_t i = 0; i < m_actions.size() && i < m_started.size(); ++i)
        if (m_started[i]) m_actions[i]->stop();
    m_started.assign(m_actions.size(), false);
    CompositeAction::stop();
}

void Sequence::rewind(std::size_t index) {
    FiniteTimeAction& action = *m_actions[index];
    // A zero-length member is left alone, since updating it again could make it happen twice.
    if (m_started[index] && action.duration() > 0.0) updateActionAtTime(action, 0.0);
}

void Sequence::updateToTime(double seconds) {
    const std::size_t count = m_actions.size();
    // With no members there is no m_actions[0] for the loop below to read.
    if (count == 0) return;
    // Which members hold the time is decided within the sequence's length;
    // only the holder sees a time outside it.
    const double within = std::clamp(seconds, 0.0, totalSeconds());
    // With two 1 s members and the time falling from 1.5 to 0.4, the second is rewound to 0 and
    // the first, whose end is no longer reached, takes over.
    while (m_current > 0 && !reachesEnd(within - m_startSeconds[m_current - 1], m_actions[m_current - 1]->duration())) {
        rewind(m_current);
        if (stepCancelled()) return;
        --m_current;
    }
    for (;;) {
        FiniteTimeAction& action = *m_actions[m_current];
        const double d = action.duration();
        const double local = seconds - m_startSeconds[m_current];
        const bool last = m_current + 1 == count;
        const bool complete = reachesEnd(within - m_startSeconds[m_current], d);
        const bool reached = m_started[m_current];
        if (!reached) {
            action.startWithTarget(target());
            m_started[m_current] = true;
        }
        // A completed member is capped at d, except the last one when the time is past the total:
        // with two 1 s members and 2.2 s, the second is updated at 1.2. A zero-length member is
        // updated only when first reached.
        if (!reached || d > 0.0) updateActionAtTime(action, complete && !(last && seconds > within) ? d : local);
        if (stepCancelled() || !complete || last) return;
        ++m_current;
    }
}

} // namespace engine
