/*
 * Recognises taps, double taps, long taps and swipes from one followed finger. touchesBegan()
 * picks the finger and records its start; moves and a per-frame check then test distance and time,
 * and touchesEnded() makes the final decision. A swipe and a long tap exclude each other, and
 * either one rules out a tap. stopFollowing() clears this state, but the last tap is kept so that
 * the next can pair with it.
 */
#include "engine/input/GestureLayer.h"

#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Checks for a long tap every frame while a finger is down.
const char* const kHoldScheduleName = "GestureLayer.hold";

// The longer axis decides, and a tie counts as horizontal: a move of (30, -30) is Right, (10, -30)
// is Down.
SwipeDirection directionOf(Point from, Point to) {
    Point d = to - from;
    if (std::fabs(d.x) >= std::fabs(d.y)) return d.x >= 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    return d.y >= 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
}

} // namespace

GestureLayer* GestureLayer::create() {
    return createObject<GestureLayer>();
}

bool GestureLayer::init() {
    return Layer::init();
}

// Counts frames, not real time: 30 frames at an interval of 1/60 are half a second however long
// they took.
double GestureLayer::frameTimeSeconds() {
    const Director& director = Director::shared();
    return static_cast<double>(director.frameCount()) * director.animationInterval();
}

Touch* GestureLayer::trackedIn(const TouchSet& touches) const {
    if (m_trackedId < 0) return nullptr;
    for (Touch* touch : touches)
        if (touch && touch->id() == m_trackedId) return touch;
    return nullptr;
}

void GestureLayer::follow(Point location) {
    m_last = location;
    // Keeps the maximum, so a finger that strays 20 points and comes back is still too far for a
    // tap with the default limit of 12.
    m_farthestPoints = std::max(m_farthestPoints, m_start.distance(location));
}

void GestureLayer::checkLongTap() {
    if (m_trackedId < 0 || m_longTapDone || m_swipeDone || m_multiTouch) return;
    if (m_farthestPoints > m_thresholds.longTapMaxMovePoints) return;
    if (frameTimeSeconds() - m_startSeconds < m_thresholds.longTapMinSeconds) return;
    // Set before the callback, so the other callers of this check can't fire a second long tap.
    m_longTapDone = true;
    unscheduleNamed(kHoldScheduleName);
    onLongTap(m_last);
}

void GestureLayer::checkSwipe() {
    // m_multiTouch isn't tested: a second finger doesn't rule out a swipe.
    if (m_swipeDone || m_longTapDone) return;
    // Measured from the start to the present point, not to the farthest one. With the defaults, 60
    // points within 0.5 seconds make a swipe.
    if (m_start.distance(m_last) < m_thresholds.swipeMinDistancePoints) return;
    if (frameTimeSeconds() - m_startSeconds > m_thresholds.swipeMaxSeconds) return;
    m_swipeDone = true;
    onSwipe(directionOf(m_start, m_last), m_start, m_last);
}

void GestureLayer::stopFollowing() {
    m_trackedId = -1;
    m_multiTouch = false;
    m_longTapDone = false;
    m_swipeDone = false;
    m_farthestPoints = 0.0f;
    unscheduleNamed(kHoldScheduleName);
}

void GestureLayer::touchesBegan(const TouchSet& touches) {
    if (m_trackedId < 0) {
        Touch* first = touches.empty() ? nullptr : touches.front();
        if (first) {
            m_trackedId = first->id();
            m_start = m_last = first->location();
            m_startSeconds = frameTimeSeconds();
            m_farthestPoints = 0.0f;
            // Two fingers landing in the same event count as multi-touch from the start.
            m_multiTouch = touches.size() > 1;
            m_longTapDone = m_swipeDone = false;
            // A finger held still may send no move events, so the long tap needs its own check
            // each frame.
            scheduleNamed(
                kHoldScheduleName, [this](float) { checkLongTap(); }, 0.0f, true);
            onSinglePointBegan(m_start);
        }
    } else {
        m_multiTouch = true;
    }
    onRawTouchesBegan(touches);
}

void GestureLayer::touchesMoved(const TouchSet& touches) {
    if (Touch* touch = trackedIn(touches)) {
        follow(touch->location());
        // Swipe goes first, so it wins if custom thresholds let both match on one event.
        checkSwipe();
        checkLongTap();
        onSinglePointMoved(m_last);
    }
    onRawTouchesMoved(touches);
}

void GestureLayer::touchesEnded(const TouchSet& touches) {
    if (Touch* touch = trackedIn(touches)) {
        // The lift may be farther out than the last move, so it is counted before deciding.
        follow(touch->location());
        checkSwipe();
        checkLongTap();
        double now = frameTimeSeconds();
        bool tap = !m_swipeDone && !m_longTapDone && !m_multiTouch &&
                   now - m_startSeconds <= m_thresholds.tapMaxSeconds &&
                   m_farthestPoints <= m_thresholds.tapMaxMovePoints;
        Point location = m_last;
        // The verdict comes first because this clears the flags and the distance it needs. The
        // callbacks below then run with no finger followed.
        stopFollowing();
        if (tap) {
            // With the defaults, taps ending at 1.0 and 1.3 seconds and 20 points apart make a
            // double tap; another at 1.5 counts as a first tap again.
            bool doubleTap = m_hasLastTap && now - m_lastTapSeconds <= m_thresholds.doubleTapMaxGapSeconds &&
                             m_lastTapLocation.distance(location) <= m_thresholds.doubleTapMaxDistancePoints;
            // A third quick tap starts a new pair.
            m_hasLastTap = !doubleTap;
            m_lastTapSeconds = now;
            m_lastTapLocation = location;
            onTap(location);
            if (doubleTap) onDoubleTap(location);
        }
        onSinglePointEnded(location);
    }
    onRawTouchesEnded(touches);
}

void GestureLayer::touchesCancelled(const TouchSet& touches) {
    // A cancelled finger gives no tap and no onSinglePointEnded().
    if (trackedIn(touches)) stopFollowing();
    onRawTouchesCancelled(touches);
}

void GestureLayer::onExit() {
    // A finger still followed after leaving would make the next touch count as a second one.
    stopFollowing();
    Layer::onExit();
}

void GestureLayer::cleanup() {
    stopFollowing();
    Layer::cleanup();
}

} // namespace engine
