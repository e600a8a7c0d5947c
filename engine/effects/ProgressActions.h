#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ProgressTimer;

// Runs a ProgressTimer's percentage from its value at start to `percent`.
// Started on a full timer (percentage 100 or more) it runs from 0 instead,
// so a timer that an earlier run filled fills again.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float durationSeconds, float percent);
    bool init(float durationSeconds, float percent);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    float fromPercentage() const { return m_from; }
    float toPercentage() const { return m_to; }

private:
    ProgressTimer* m_timer = nullptr; // the target (not retained, as any action target)
    float m_from = 0;
    float m_to = 0;
};

// Runs a ProgressTimer's percentage from `fromPercent` to `toPercent`.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float durationSeconds, float fromPercent, float toPercent);
    bool init(float durationSeconds, float fromPercent, float toPercent);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ProgressTimer* m_timer = nullptr;
    float m_from = 0;
    float m_to = 0;
};

} // namespace engine
