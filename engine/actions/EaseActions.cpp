/*
 * Timing wrappers that pass a reshaped progress to an inner interval action. The wrapper takes the
 * inner action's duration and forwards start, stop and update to it, so the inner action is driven
 * by progress and is not stepped itself. Each update goes through easedProgress, which calls the
 * subclass's ease curve except at the two ends. Curves are pure functions of progress and, for the
 * power eases, a rate fixed in init.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

namespace {

// A power that keeps the sign, so nested eases that leave [0, 1] give no NaN.
double signedPow(double base, double exponent) {
    return base < 0.0 ? -std::pow(-base, exponent) : std::pow(base, exponent);
}

} // namespace

// --- EaseAction -------------------------------------------------------------------

bool EaseAction::initWithAction(ActionInterval* action) {
    if (!action) {
        logText("Ease: no action to ease");
        return false;
    }
    m_inner.reset(action);
    return initWithDuration(action->duration());
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseAction::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void EaseAction::update(float progress) {
    m_inner->update(easedProgress(progress));
}

float EaseAction::easedProgress(float progress) const {
    // The ends bypass the curve because rounding inside it could miss 0 or 1 slightly, and
    // CompositeAction::update compares progress with exactly 1 to reach its full length.
    if (progress == 0.0f || progress == 1.0f) return progress;
    return static_cast<float>(ease(progress));
}

// --- Bounce -------------------------------------------------------------------------

double EaseBounce::bounceTime(double t) {
    // Four parabolic arcs of shrinking height, meeting 1 at their joins.
    constexpr double k = 7.5625;
    constexpr double w = 2.75;
    // k equals w squared, so the first arc reaches 1 at t = 1/w. For t = 0.5 the second arc
    // applies: t becomes about -0.045 and the result is 0.765625.
    if (t < 1.0 / w) return k * t * t;
    if (t < 2.0 / w) {
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}

EaseBounce* EaseBounce::create(ActionInterval* action) {
    return createObject<EaseBounce>(action);
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return createObject<EaseBounceIn>(action);
}

double EaseBounceIn::ease(double t) const {
    return 1.0 - bounceTime(1.0 - t);
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createObject<EaseBounceOut>(action);
}

double EaseBounceOut::ease(double t) const {
    return bounceTime(t);
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return createObject<EaseBounceInOut>(action);
}

double EaseBounceInOut::ease(double t) const {
    if (t < 0.5) return (1.0 - bounceTime(1.0 - 2.0 * t)) * 0.5;
    return bounceTime(2.0 * t - 1.0) * 0.5 + 0.5;
}

// --- Back -----------------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createObject<EaseBackIn>(action);
}

// The cubic is negative while t is below s / (s + 1), about 0.63; at 0.5 it gives about -0.088.
double EaseBackIn::ease(double t) const {
    constexpr double s = kBackOvershoot;
    return t * t * ((s + 1.0) * t - s);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createObject<EaseBackOut>(action);
}

// Mirror image of EaseBackIn, with t shifted to run from -1 to 0; at 0.5 it gives about 1.088.
double EaseBackOut::ease(double t) const {
    constexpr double s = kBackOvershoot;
    t -= 1.0;
    return t * t * ((s + 1.0) * t + s) + 1.0;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return createObject<EaseBackInOut>(action);
}

double EaseBackInOut::ease(double t) const {
    constexpr double s = kBackOvershoot * kBackInOutScale;
    t *= 2.0;
    if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
    // The second half runs from -1 to 0, and both halves give 0.5 at the middle, so there is no
    // jump.
    t -= 2.0;
    return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
}

// --- Rate -------------------------------------------------------------------------------

bool EaseRateAction::init(ActionInterval* action, float rate) {
    // Written as a negated test so that NaN is also replaced by 1. EaseOut divides by the rate, so
    // it must not be zero.
    if (!(rate > 0.0f)) {
        log("Ease: rate %g is not positive; 1 (linear) is used", static_cast<double>(rate));
        rate = 1.0f;
    }
    m_rate = rate;
    return initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createObject<EaseIn>(action, rate);
}

double EaseIn::ease(double t) const {
    return signedPow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createObject<EaseOut>(action, rate);
}

double EaseOut::ease(double t) const {
    return signedPow(t, 1.0 / m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createObject<EaseInOut>(action, rate);
}

double EaseInOut::ease(double t) const {
    t *= 2.0;
    if (t < 1.0) return 0.5 * signedPow(t, m_rate);
    // With rate 2, 0.25 gives 0.125 and 0.75 gives 0.875. Progress above 1 makes 2 - t negative,
    // and signedPow then carries the result past 1.
    return 1.0 - 0.5 * signedPow(2.0 - t, m_rate);
}

} // namespace engine
