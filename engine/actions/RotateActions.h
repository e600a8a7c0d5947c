#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns the node to `degrees` the shorter way: the rotation at start is
// folded into (−360, 360) and the difference into [−180, 180], so the node
// ends at the folded start plus that difference (the same orientation as
// `degrees`, not necessarily the same number). Positive turns clockwise.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float durationSeconds, float degrees);
    bool init(float durationSeconds, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    // The (start, difference) pair the action uses from `startDegrees`.
    static void shortestTurn(float startDegrees, float endDegrees, float& foldedStart, float& difference);

private:
    float m_end = 0.0f;
    float m_start = 0.0f;
    float m_difference = 0.0f;
};

// Turns the node by `deltaDegrees` from its rotation at start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float durationSeconds, float deltaDegrees);
    bool init(float durationSeconds, float deltaDegrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    float m_delta = 0.0f;
    float m_start = 0.0f;
};

} // namespace engine
