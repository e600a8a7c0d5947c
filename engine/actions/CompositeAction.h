#pragma once

#include "engine/actions/Action.h"

namespace engine {

// True once `seconds` reaches the end of something lasting `durationSeconds`
// (within the action time slack, so 60 steps of 1/60 s reach one second).
inline bool reachesEnd(double seconds, double durationSeconds) {
    return seconds + kActionTimeSlackSeconds >= durationSeconds;
}

// Sets a started action to its state `seconds` into it. Composites take the
// time itself (so members that meet at a boundary are reached exactly); other
// actions get their progress, 0 or 1 within the slack of the start or the end.
// A time before the start or after the end (an ease that dips or overshoots)
// gives a progress below 0 or above 1. A zero-length action always gets 1.
void updateActionAtTime(FiniteTimeAction& action, double seconds);

// An interval action made of other actions (sequence, spawn, repeat). It
// drives its members by time in seconds rather than by progress: when stepped
// by the action manager it uses its exact elapsed time; when driven by an
// outer composite or an ease it turns the progress into time, which an ease
// may take below 0 or past the end, and back.
//
// Members are started when first reached (not when the composite is run), and
// after every member update the composite stops advancing if the step was
// cancelled (a callback stopped the action or started others on the node).
class CompositeAction : public ActionInterval {
public:
    CompositeAction* asComposite() final { return this; }
    void step(float dtSeconds) override;
    void update(float progress) override;
    // Brings the members to `seconds` into this action; 0 and the end within
    // the time slack count as those points. Times outside [0, totalSeconds()]
    // (from an ease) reach the members that hold the start or the end.
    void setTime(double seconds);
    // The exact length (the float duration() is rounded).
    double totalSeconds() const { return m_totalSeconds; }

protected:
    bool initWithTotalDuration(double totalSeconds);
    virtual void updateToTime(double seconds) = 0;
    // True when the action being stepped was stopped from inside this step.
    static bool stepCancelled();

private:
    double m_totalSeconds = 0.0;
    bool m_stepping = false; // inside step(): elapsed() is the exact time
};

} // namespace engine
