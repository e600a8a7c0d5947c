#pragma once

#include "engine/actions/CompositeAction.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions one after another; lasts the sum of their durations.
//
// Time based: each update brings every member up to the sequence's time, so a
// member whose start is reached fires in that same update (delay(1), call(f),
// call(g) fires both in the frame that crosses 1 s) and zero-length members
// complete at once. A member is started when it is first reached (a MoveTo
// takes the node's position at that moment) and stopped when the sequence
// stops.
//
// Under an ease the time may go back (a bounce): the members after the one
// that holds the new time return to their start, the last first, and that one
// carries on from where it is; none is started again, and an instant (a call)
// happens once per run of the sequence. Before 0 the first member holds the
// time, after the end the last one (an ease's dip or overshoot).
// One element is allowed; null elements are logged and skipped.
class Sequence : public CompositeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    std::size_t actionCount() const { return m_actions.size(); }

protected:
    void updateToTime(double seconds) override;

private:
    // Sets a member that was reached back to its start (an instant stays done).
    void rewind(std::size_t index);

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_startSeconds; // when each member starts, from the sequence's start
    // Reached in this run (started once, stopped with the sequence); bytes,
    // not bits, as each step reads one.
    std::vector<char> m_started;
    std::size_t m_current = 0; // the member that holds the time; those before it are complete
};

} // namespace engine
