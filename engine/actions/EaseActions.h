#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Wraps an interval action, with the same duration, and reshapes its timing:
// update(t) sets the inner action to update(easedProgress(t)). Eased progress
// is 0 at 0 and 1 at 1 but may leave [0, 1] in between (back eases
// overshoot). Subclass and override ease() for another curve.
class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    ActionInterval* innerAction() const { return m_inner.get(); }
    // The curve: exactly 0 at 0 and 1 at 1.
    float easedProgress(float progress) const;

protected:
    bool initWithAction(ActionInterval* action);
    virtual double ease(double t) const = 0;

private:
    RefPtr<ActionInterval> m_inner;
};

// The plain bounce wrapper: timing unchanged (the base of the bounce curves).
class EaseBounce : public EaseAction {
public:
    static EaseBounce* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    double ease(double t) const override { return t; }
    // The standard bounce-out curve on [0, 1].
    static double bounceTime(double t);
};

// Bounces at the start.
class EaseBounceIn : public EaseBounce {
public:
    static EaseBounceIn* create(ActionInterval* action);

protected:
    double ease(double t) const override;
};

// Bounces at the end, like a dropped ball.
class EaseBounceOut : public EaseBounce {
public:
    static EaseBounceOut* create(ActionInterval* action);

protected:
    double ease(double t) const override;
};

// Bounces at both ends.
class EaseBounceInOut : public EaseBounce {
public:
    static EaseBounceInOut* create(ActionInterval* action);

protected:
    double ease(double t) const override;
};

// Back eases overshoot by this factor (about 10 %).
inline constexpr double kBackOvershoot = 1.70158;
// The in-out back ease scales the overshoot by this, since each half is short.
inline constexpr double kBackInOutScale = 1.525;

// Backs up a little before going (dips below 0).
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    double ease(double t) const override;
};

// Overshoots the end, then settles (goes above 1).
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    double ease(double t) const override;
};

// Backs up at the start and overshoots at the end.
class EaseBackInOut : public EaseAction {
public:
    static EaseBackInOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }

protected:
    double ease(double t) const override;
};

// Base of the power eases: a rate > 0 (1 is linear).
class EaseRateAction : public EaseAction {
public:
    bool init(ActionInterval* action, float rate);
    float rate() const { return static_cast<float>(m_rate); }

protected:
    double m_rate = 1.0;
};

// Starts slow: t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    double ease(double t) const override;
};

// Ends slow: t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    double ease(double t) const override;
};

// Slow at both ends: each half is a power curve with the rate.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

protected:
    double ease(double t) const override;
};

} // namespace engine
