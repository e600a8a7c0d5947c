#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;
class CompositeAction;

// A timed change of a node. Durations are in seconds.
//
// The action manager calls startWithTarget() when the action is run, then
// step(dt) once per frame from the next frame on, until isDone(); then stop().
class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dtSeconds of frame time.
    virtual void step(float dtSeconds) = 0;
    // Sets the state at `progress` (0 at start, 1 at the end; eases may go
    // below 0 or above 1).
    virtual void update(float progress) = 0;
    virtual bool isDone() const = 0;

    Node* target() const { return m_target; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    ~Action() override;

protected:
    Action() = default;

private:
    Node* m_target = nullptr; // not retained: the manager stops actions of nodes that go
    int m_tag = -1;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float duration() const { return m_durationSeconds; }
    // The action as a composite (sequence, spawn, repeat), or null: composites
    // are driven by time rather than progress, and this is asked on every
    // member update, so it is a virtual call rather than a cast.
    virtual CompositeAction* asComposite() { return nullptr; }

protected:
    void setDuration(float durationSeconds) { m_durationSeconds = durationSeconds; }

private:
    float m_durationSeconds = 0.0f;
};

// An action spread over its duration: each step adds the frame time and
// calls update(elapsed / duration), clamped to [0, 1].
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dtSeconds) override;
    bool isDone() const override;
    double elapsed() const { return m_elapsedSeconds; }

protected:
    bool initWithDuration(float durationSeconds);

private:
    double m_elapsedSeconds = 0.0;
};

// An action that happens at once: its first step calls update(1).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dtSeconds) override;
    bool isDone() const override { return m_done; }

private:
    bool m_done = false;
};

// Elapsed time within this much of the duration counts as complete, so that
// steps of 1/60 s reach whole seconds exactly.
inline constexpr double kActionTimeSlackSeconds = 1e-6;

} // namespace engine
