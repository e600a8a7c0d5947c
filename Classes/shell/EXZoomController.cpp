/*
 * Turns finger touches into clamped positions and scales for one node. Touch events update a list
 * of stored touches, and its length picks the gesture: one touch feeds the drag steps and the
 * sample ring, two or more feed the pinch steps. Both gestures share _pivot, so a change of
 * gesture has to set it anew through beginScroll or beginZoom. The clamp in boundPos reads the
 * node's current scale, so a new scale must be set before a position is worked out. The animated
 * zoom at the end reuses the same centring code from an action on the node.
 */
#include "shell/EXZoomController.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace {

// A drag sample more than this much older than the next one ends the speed
// measure there.
constexpr float kSampleGapSeconds = 0.25f;
// From the fifth sample back, a point whose direction (from the origin)
// turned by more than this (half the distance of the unit vectors) ends it.
constexpr float kDirectionChangeLimit = 0.1f;
// Fling offsets up to this squared length (points²) don't fling.
constexpr float kMinFlingLengthSquared = 25.0f;
constexpr float kFlingEaseRate = 3.0f;

std::string touchKey(const engine::Touch* touch) {
    return std::to_string(touch->id());
}

} // namespace

// Hands back an autoreleased controller, so the caller has to add it to a scene or retain it. A
// failed init releases the half-built object here and gives null.
EXZoomController* EXZoomController::controllerWithNode(engine::Node* node) {
    EXZoomController* controller = new (std::nothrow) EXZoomController();
    if (!controller) return nullptr;
    if (!controller->initWithNode(node)) {
        controller->release();
        return nullptr;
    }
    controller->autorelease();
    return controller;
}

// A null node is accepted; the steps that move or scale it then do nothing. Content and window
// sizes are read just once, so after a change the owner has to call setBoundingRect or
// setWindowRect.
bool EXZoomController::initWithNode(engine::Node* node) {
    if (!Layer::init()) return false;
    _node = node;
    if (_node) {
        const engine::Size content = _node->contentSize();
        _boundsTr = engine::Point(content.width, content.height);
    }
    _boundsBl = engine::Point(0.0f, 0.0f);
    const engine::Size window = engine::Director::shared().winSize();
    _winTr = engine::Point(window.width, window.height);
    _winBl = engine::Point(0.0f, 0.0f);
    return true;
}

// The fling glide, if still running, runs on: the node's action list keeps it.
EXZoomController::~EXZoomController() = default;

void EXZoomController::registerWithTouchDispatcher() {
    engine::Director::shared().touchDispatcher().addStandardDelegate(this, this, 0);
}

void EXZoomController::setBoundingRect(engine::Rect rect) {
    _boundsBl = rect.origin;
    _boundsTr = rect.origin + engine::Point(rect.size.width, rect.size.height);
}

engine::Rect EXZoomController::getBoundingRect() const {
    return {_boundsBl, engine::Size(_boundsTr.x - _boundsBl.x, _boundsTr.y - _boundsBl.y)};
}

void EXZoomController::setWindowRect(engine::Rect rect) {
    _winBl = rect.origin;
    _winTr = rect.origin + engine::Point(rect.size.width, rect.size.height);
}

engine::Rect EXZoomController::getWindowRect() const {
    return {_winBl, engine::Size(_winTr.x - _winBl.x, _winTr.y - _winBl.y)};
}

// The larger ratio wins because both axes must be covered: a 480 x 320 window over 960 x 480
// bounds gives 0.5 and 0.667, so 0.667. An axis without extent counts as 1 instead of dividing by
// zero.
float EXZoomController::getOptimalZoomOutLimit() const {
    auto ratio = [](float window, float bounds) { return bounds == 0.0f ? 1.0f : window / bounds; };
    return std::max(ratio(_winTr.x - _winBl.x, _boundsTr.x - _boundsBl.x),
                    ratio(_winTr.y - _winBl.y, _boundsTr.y - _boundsBl.y));
}

// One axis as an example, with both origins and the anchor at 0: a window of 480 and bounds of
// 1000 at scale 0.5 give hi = 0 and lo = 480 - 500 = -20, so 30 becomes 0 and -50 becomes -20. For
// bounds starting at 0, lo stays at or below hi only while the scaled bounds are at least as large
// as the window, so _minScale should not go below getOptimalZoomOutLimit().
engine::Point EXZoomController::boundPos(engine::Point point) const {
    if (!_node) return point;
    const float s = _node->scale();
    const engine::Size content = _node->contentSize();
    const engine::Point anchor = _node->anchorPoint();
    // The offset scaling adds around the anchor.
    const engine::Point offset = engine::Point(content.width * anchor.x, content.height * anchor.y) * (1.0f - s);
    const engine::Point hi = _boundsBl * s + _winBl - offset;
    const engine::Point lo = _winTr - _boundsTr * s - offset;
    auto clamp = [](float p, float high, float low) {
        if (p > high) return high;
        if (p < low) return low;
        return p;
    };
    return {clamp(point.x, hi.x, lo.x), clamp(point.y, hi.y, lo.y)};
}

void EXZoomController::updatePosition(engine::Point point) {
    if (_node) _node->setPosition(boundPos(point));
}

void EXZoomController::enableWithTouchPriority(int /*priority*/, bool /*swallowsTouches*/) {
    setTouchEnabled(true);
}

void EXZoomController::disable() {
    setTouchEnabled(false);
}

// --- Touches -------------------------------------------------------------

engine::Touch* EXZoomController::storedTouch(std::size_t index) const {
    return index < _touches.size() ? _touches[index].second.get() : nullptr;
}

// An id already stored is removed first, so a touch is held once and moves to the back. The order
// matters: the first stored touch drives the drag, the first two drive the pinch.
void EXZoomController::storeTouch(engine::Touch* touch) {
    const std::string key = touchKey(touch);
    std::erase_if(_touches, [&key](const StoredTouch& stored) { return stored.first == key; });
    _touches.emplace_back(key, engine::RefPtr<engine::Touch>(touch));
}

void EXZoomController::forgetTouch(engine::Touch* touch) {
    const std::string key = touchKey(touch);
    std::erase_if(_touches, [&key](const StoredTouch& stored) { return stored.first == key; });
}

engine::Point EXZoomController::inNodeSpace(engine::Touch* touch) const {
    return _node ? _node->convertToNodeSpace(touch->location()) : touch->location();
}

void EXZoomController::touchesBegan(const engine::TouchSet& touches) {
    for (engine::Touch* touch : touches)
        if (touch) storeTouch(touch);
    if (_touches.empty()) return;
    if (_touches.size() < 2) {
        engine::Touch* first = storedTouch(0);
        recordScrollPoint(first);
        beginScroll(inNodeSpace(first));
    } else {
        // With the samples cleared, endScroll stops the drag clock and returns before its fling,
        // so putting down a second finger does not fling the node.
        _sampleCount = 0;
        endScroll(_pivot);
        beginZoom(storedTouch(0)->locationInView(), storedTouch(1)->locationInView());
    }
}

// Reads the stored touches and not the argument, so it depends on the engine updating the same
// Touch objects between events.
void EXZoomController::touchesMoved(const engine::TouchSet& /*touches*/) {
    // A touch that began before the controller took touches is not stored.
    if (_touches.empty()) return;
    if (_touches.size() < 2) {
        engine::Touch* first = storedTouch(0);
        recordScrollPoint(first);
        moveScroll(inNodeSpace(first));
    } else {
        moveZoom(storedTouch(0)->locationInView(), storedTouch(1)->locationInView());
    }
}

// The gesture steps run before the lifted touches are forgotten, because they read the final
// locations from the list and its length still tells a drag from a pinch.
void EXZoomController::touchesEnded(const engine::TouchSet& touches) {
    if (_touches.empty()) return;
    if (_touches.size() < 2) {
        engine::Touch* first = storedTouch(0);
        recordScrollPoint(first);
        endScroll(inNodeSpace(first));
    } else {
        endZoom(storedTouch(0)->locationInView(), storedTouch(1)->locationInView());
        // The remaining finger drags on.
        beginScroll(inNodeSpace(storedTouch(1)));
    }
    for (engine::Touch* touch : touches)
        if (touch) forgetTouch(touch);
}

// A cancelled touch counts as a lifted one, so a cancelled drag can still fling.
void EXZoomController::touchesCancelled(const engine::TouchSet& touches) {
    touchesEnded(touches);
}

// --- Drag ----------------------------------------------------------------

void EXZoomController::beginScroll(engine::Point point) {
    // Samples of an earlier drag must not enter the next fling. The one touchesBegan records just
    // before this call is dropped too, so a drag's samples start with its first move.
    _sampleCount = 0;
    _scrollTime = 0.0f;
    _pivot = point;
    schedule(&EXZoomController::updateTime);
}

// Samples taken between two ticks carry the same time, so their displacement weighs 0 in
// getHistoricSpeed but still counts in the average.
void EXZoomController::updateTime(float dtSeconds) {
    _scrollTime += dtSeconds;
}

void EXZoomController::recordScrollPoint(engine::Touch* touch) {
    if (!touch) return;
    // The count runs on past the ring size and the remainder picks the slot: the 13th sample, at
    // count 12, overwrites slot 0.
    ScrollSample& sample = _samples[_sampleCount % sampleRingSize];
    sample.timeSeconds = _scrollTime;
    sample.location = touch->location();
    ++_sampleCount;
}

void EXZoomController::moveScroll(engine::Point point) {
    if (!_node) return;
    // Both points are in the node's space, so the scale turns their difference into units of the
    // node's position. Each event closes part of the gap: 10 units off at scale 0.5 moves the node
    // by 10 * 0.4 * 0.5 = 2.
    const engine::Point delta = (point - _pivot) * (_followFactor * _node->scale());
    updatePosition(_node->position() + delta);
}

void EXZoomController::endScroll(engine::Point /*point*/) {
    unschedule(&EXZoomController::updateTime);
    if (_sampleCount < 4 || !_node) return;
    // Equal steps of 10 points every 0.016 s average 0.16; times 400 at scale 1 that is a fling of
    // 64 points, well over the 5 that are needed.
    const engine::Point fling = getHistoricSpeed() * (_flingFactor * _node->scale());
    if (fling.x * fling.x + fling.y * fling.y <= kMinFlingLengthSquared) return;

    // Clamping the target is enough while the scale stays the same, since a straight move between
    // two allowed positions cannot leave the range.
    const engine::Point target = boundPos(_node->position() + fling);
    engine::Action* glide = engine::EaseOut::create(engine::MoveTo::create(_flingDuration, target), kFlingEaseRate);
    // Two glides at once would both set the position. The reference in _flingAction keeps the
    // older one's pointer valid even after the node has dropped it.
    if (_flingAction) _node->stopAction(_flingAction.get());
    _node->runAction(glide);
    _flingAction.reset(glide);
}

// Walks the ring from the newest sample back, over at most 11 steps between 12 samples.
// Displacements are multiplied by their time step, not divided by it, so the result is not in
// points per second and _flingFactor has to be chosen to match.
engine::Point EXZoomController::getHistoricSpeed() const {
    engine::Point sum;
    int used = 0;
    engine::Point last;
    float previousTime = 0.0f;
    for (int j = 0; j < _sampleCount; ++j) {
        const ScrollSample& sample = _samples[(_sampleCount - j - 1) % sampleRingSize];
        const engine::Point q = sample.location;
        if (j > 0) {
            const float dt = previousTime - sample.timeSeconds;
            if (dt > kSampleGapSeconds) break;
            // The directions of the points themselves, seen from the origin.
            if (j > 3 && (last.normalized() - q.normalized()).length() / 2.0f > kDirectionChangeLimit) break;
            // Each displacement weighs by its time step.
            sum += (last - q) * dt;
            ++used;
        }
        last = q;
        // One step further back would wrap round to the newest sample again.
        if (j == sampleRingSize - 1) break;
        previousTime = sample.timeSeconds;
    }
    return used > 0 ? sum / static_cast<float>(used) : engine::Point();
}

// --- Pinch ---------------------------------------------------------------

void EXZoomController::beginZoom(engine::Point a, engine::Point b) {
    // Distance and scale at the start stay the fixed base of the whole pinch; moveZoom works from
    // them afresh at each event, so rounding does not build up.
    _pinchStartDistance = a.distance(b);
    _pinchStartScale = _node ? _node->scale() : 1.0f;
    // The midpoint is a view location: into GL coordinates, then the node's space.
    const engine::Point midpointGl = engine::View::shared().convertToGL(a.midpoint(b));
    // In node space the pivot names the same spot of the node whatever the scale becomes.
    _pivot = _node ? _node->convertToNodeSpace(midpointGl) : midpointGl;
}

void EXZoomController::moveZoom(engine::Point a, engine::Point b) {
    engine::log("moveZoom");
    if (!_node) return;
    const float change = a.distance(b) - _pinchStartDistance;
    if (std::fabs(change) < _pinchThreshold) return;
    // With the initial settings, fingers going from 100 to 300 pixels apart add 200 * 0.002 * 0.9
    // = 0.36, so a start scale of 0.5 becomes 0.86.
    float scale = change * _pinchScaleRate * _pinchFactor + _pinchStartScale;
    if (scale > _maxScale)
        scale = _maxScale;
    else if (scale < _minScale)
        scale = _minScale;
    // The scale goes first because the window centre in node space and the clamp range both depend
    // on it.
    _node->setScale(scale);
    if (_pinchRecentres)
        centerOnPoint(_pivot, _followFactor);
    else
        updatePosition(_node->position());
}

void EXZoomController::endZoom(engine::Point /*a*/, engine::Point /*b*/) {}

// --- Centring and animated zoom -------------------------------------------

engine::Point EXZoomController::windowCentreInNode() const {
    const engine::Point centre = (_winTr + _winBl) / 2.0f;
    return _node ? _node->convertToNodeSpace(centre) : centre;
}

void EXZoomController::centerOnPoint(engine::Point point) {
    centerOnPoint(point, 1.0f);
}

// At scale 1, a point 100 units left of the window centre with damping 0.4 moves the node 40 to
// the right, before clamping.
void EXZoomController::centerOnPoint(engine::Point point, float damping) {
    if (!_node) return;
    const engine::Point mid = windowCentreInNode();
    const engine::Point diff = (mid - point) * damping;
    const engine::Point position = _node->position();
    engine::log("_winTr %f,%f", static_cast<double>(_winTr.x), static_cast<double>(_winTr.y));
    engine::log("_winBl %f,%f", static_cast<double>(_winBl.x), static_cast<double>(_winBl.y));
    engine::log("mid %f,%f", static_cast<double>(mid.x), static_cast<double>(mid.y));
    engine::log("diff %f,%f", static_cast<double>(diff.x), static_cast<double>(diff.y));
    engine::log("_node->getPosition() %f,%f", static_cast<double>(position.x), static_cast<double>(position.y));
    updatePosition(position + diff);
}

// The target is worked out once, so a change of scale during the glide is not followed. The action
// is not kept either, so a later fling does not stop it.
void EXZoomController::centerOnPoint(engine::Point point, float durationSeconds, float rate) {
    if (!_node) return;
    const engine::Point target = boundPos(_node->position() + (windowCentreInNode() - point));
    _node->runAction(engine::EaseOut::create(engine::MoveTo::create(durationSeconds, target), rate));
}

// The scale goes to the action as given; _minScale and _maxScale are not applied here as they are
// in a pinch.
void EXZoomController::zoomOnPoint(engine::Point point, float durationSeconds, float scale) {
    if (!_node) return;
    _node->runAction(EXZoomControllerScale::actionWithDuration(durationSeconds, scale, this, point));
}

void EXZoomController::zoomInOnPoint(engine::Point point, float durationSeconds) {
    zoomOnPoint(point, durationSeconds, _maxScale);
}

void EXZoomController::zoomOutOnPoint(engine::Point point, float durationSeconds) {
    zoomOnPoint(point, durationSeconds, _minScale);
}

// With the initial limits the middle is (1.0 + 0.5) / 2 = 0.75: scale 0.6 zooms in to 1.0, while
// 0.75 itself zooms out to 0.5.
void EXZoomController::handleDoubleTapAt(engine::Point point) {
    if (!_node) return;
    if (_node->scale() < (_maxScale + _minScale) / 2.0f)
        zoomInOnPoint(point, _doubleTapDuration);
    else
        zoomOutOnPoint(point, _doubleTapDuration);
}

// --- EXZoomControllerScale -------------------------------------------------

EXZoomControllerScale* EXZoomControllerScale::actionWithDuration(float durationSeconds, float scale,
                                                                 EXZoomController* controller, engine::Point point) {
    EXZoomControllerScale* action = new (std::nothrow) EXZoomControllerScale();
    if (!action) return nullptr;
    if (!action->initWithDuration(durationSeconds, scale, controller, point)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool EXZoomControllerScale::initWithDuration(float durationSeconds, float scale, EXZoomController* controller,
                                             engine::Point point) {
    // Refusing a null controller here lets update() use it without a test.
    if (!controller || !ScaleTo::init(durationSeconds, scale, scale)) return false;
    m_controller.reset(controller);
    m_point = point;
    return true;
}

void EXZoomControllerScale::update(float progress) {
    // The scale step comes first because the centring reads the new scale. Damped steps take up
    // part of the remaining distance each time; the last one, at progress 1, applies the full
    // correction.
    ScaleTo::update(progress);
    if (progress < 1.0f)
        m_controller->centerOnPoint(m_point, m_controller->_followFactor);
    else
        m_controller->centerOnPoint(m_point);
}

EXZoomControllerScale::~EXZoomControllerScale() = default;
