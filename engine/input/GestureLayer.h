#pragma once

#include "engine/scene/Layer.h"

namespace engine {

enum class SwipeDirection { Left, Right, Up, Down };

// When a single finger counts as a tap, double tap, long tap or swipe.
// Distances in design points, durations in seconds of frame time (the
// director's frame count times its animation interval).
struct GestureThresholds {
    float tapMaxSeconds = 0.3f;
    float tapMaxMovePoints = 12.0f;
    // From one tap's end to the next tap's end.
    float doubleTapMaxGapSeconds = 0.35f;
    float doubleTapMaxDistancePoints = 40.0f;
    float longTapMinSeconds = 0.6f;
    float longTapMaxMovePoints = 12.0f;
    float swipeMinDistancePoints = 60.0f;
    float swipeMaxSeconds = 0.5f;
};

// A layer in all-at-once mode (touch is off until turned on, as for any
// layer). On each began, moved and ended it first updates its own tap, swipe
// and long-tap bookkeeping of the first finger down, then calls the matching
// raw callback with the same set of touches.
//
// The gesture callbacks and the single-point callbacks are empty; subclasses
// override what they use. A second finger makes the current gesture neither
// a tap nor a long tap. A long tap fires once, while the finger is still down
// (checked every frame and on each event); a swipe fires once per touch, as
// soon as the finger went far enough fast enough.
class GestureLayer : public Layer {
public:
    GestureLayer() = default;
    static GestureLayer* create();
    bool init() override;

    void setGestureThresholds(const GestureThresholds& thresholds) { m_thresholds = thresholds; }
    const GestureThresholds& gestureThresholds() const { return m_thresholds; }

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

    // Raw touches, after the bookkeeping, with the set the layer got.
    virtual void onRawTouchesBegan(const TouchSet& /*touches*/) {}
    virtual void onRawTouchesMoved(const TouchSet& /*touches*/) {}
    virtual void onRawTouchesEnded(const TouchSet& /*touches*/) {}
    virtual void onRawTouchesCancelled(const TouchSet& /*touches*/) {}

    // Gestures of the first finger (GL locations, design points).
    virtual void onTap(Point /*location*/) {}
    // Follows the second tap's onTap.
    virtual void onDoubleTap(Point /*location*/) {}
    virtual void onLongTap(Point /*location*/) {}
    virtual void onSwipe(SwipeDirection /*direction*/, Point /*start*/, Point /*end*/) {}
    // The first finger down, its moves and its lift.
    virtual void onSinglePointBegan(Point /*location*/) {}
    virtual void onSinglePointMoved(Point /*location*/) {}
    virtual void onSinglePointEnded(Point /*location*/) {}

    void onExit() override;
    void cleanup() override;
    std::string typeName() const override { return "GestureLayer"; }

private:
    static double frameTimeSeconds();
    Touch* trackedIn(const TouchSet& touches) const;
    void follow(Point location);
    void checkLongTap();
    void checkSwipe();
    void stopFollowing();

    GestureThresholds m_thresholds;
    int m_trackedId = -1; // the first finger down; -1 when none
    Point m_start;
    Point m_last;
    double m_startSeconds = 0.0;
    float m_farthestPoints = 0.0f; // from the start, over the whole touch
    bool m_multiTouch = false;
    bool m_longTapDone = false;
    bool m_swipeDone = false;
    bool m_hasLastTap = false;
    double m_lastTapSeconds = 0.0;
    Point m_lastTapLocation;
};

} // namespace engine
