#pragma once

#include "engine/actions/CompositeAction.h"

namespace engine {

// Runs an action `times` times in a row (lasts times × its duration). Each
// cycle restarts the action, so a MoveTo or ScaleBy starts from where the
// previous cycle left the node. A zero-length action runs all its cycles in
// one update.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, int times);
    bool init(FiniteTimeAction* action, int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    FiniteTimeAction* innerAction() const { return m_inner.get(); }
    int times() const { return m_times; }

protected:
    void updateToTime(double seconds) override;

private:
    RefPtr<FiniteTimeAction> m_inner;
    int m_times = 0;
    int m_cycle = 0; // the cycle in progress (m_times once all are done)
    bool m_innerStarted = false;
};

// Runs an interval action again and again; never done. The time left over at
// the end of a cycle is carried into the next one, so cycles keep exact time
// (a 1 s cycle stepped at 1/60 s ends every 60 frames, however long it runs).
// A zero-length action runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dtSeconds) override;
    // A forever action has no overall progress: sets the current cycle's.
    void update(float progress) override;
    bool isDone() const override { return false; }

    ActionInterval* innerAction() const { return m_inner.get(); }
    // Seconds into the current cycle.
    double cycleSeconds() const { return m_cycleSeconds; }
    // Cycles finished since the action started.
    long long completedCycles() const { return m_completedCycles; }

private:
    void startInner();

    RefPtr<ActionInterval> m_inner;
    double m_cycleSeconds = 0.0;
    long long m_completedCycles = 0;
    bool m_innerStarted = false;
};

} // namespace engine
