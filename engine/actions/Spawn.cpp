#include "engine/actions/Spawn.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createObject<Spawn>(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    double longest = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logText("Spawn: a null action was skipped");
            continue;
        }
        m_members.push_back({RefPtr<FiniteTimeAction>(action)});
        longest = std::max(longest, static_cast<double>(action->duration()));
    }
    if (m_members.empty()) logText("Spawn: no actions; it completes at once");
    return initWithTotalDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    for (Member& m : m_members)
        m.started = false;
}

void Spawn::stop() {
    for (Member& m : m_members) {
        if (m.started) m.action->stop();
        m.started = false;
    }
    CompositeAction::stop();
}

void Spawn::updateToTime(double seconds) {
    for (Member& m : m_members) {
        const double d = m.action->duration();
        // A member that has ended stays at its end, unless it lasts the whole
        // spawn and an ease takes the spawn past its end.
        const bool overshoots = seconds > totalSeconds() && reachesEnd(d, totalSeconds());
        const double local = reachesEnd(seconds, d) && !overshoots ? d : seconds;
        if (!m.started) {
            m.action->startWithTarget(target());
            m.started = true;
        } else if (local == m.lastSeconds || d <= 0.0) {
            continue; // unchanged (typically: already at its end), or an instant that happened
        }
        m.lastSeconds = local;
        updateActionAtTime(*m.action, local);
        if (stepCancelled()) return;
    }
}

} // namespace engine
