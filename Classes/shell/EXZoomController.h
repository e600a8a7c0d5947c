#pragma once

#include "engine/actions/ScaleActions.h"
#include "engine/scene/Layer.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Action;
class Touch;
} // namespace engine

// Pans and pinch-zooms one node (typically a large picture) with the fingers:
// one finger drags it with a damped follow and flings it on release, two
// fingers scale it around their midpoint. The owner can also centre it on a
// point, zoom in or out on a point with an animation, or toggle the zoom on a
// double tap it detected itself. Every position it gives the node is clamped
// so that the node's bounds keep covering the window.
//
// The owner adds the controller to its running scene (touches reach only
// layers there) and turns it on with enableWithTouchPriority. The controlled
// node is not retained: it must outlive the controller. Points handed to the
// public operations are in the node's own space.
//
// States: idle (no touch stored); dragging (one touch: drag clock running,
// samples recorded); pinching (two or more: drag clock stopped, samples
// cleared). Lifting one of two fingers drags on from the second stored touch;
// lifting the last ends the drag and may fling. A moved or ended event while
// no touch is stored (a touch that began before the controller was on) is
// ignored.
class EXZoomController : public engine::Layer {
public:
    static EXZoomController* controllerWithNode(engine::Node* node);
    bool initWithNode(engine::Node* node);

    ~EXZoomController() override;

    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void touchesCancelled(const engine::TouchSet& touches) override;
    // An all-at-once handler at priority 0 that never swallows.
    void registerWithTouchDispatcher() override;

    // The area, in the node's space, that must cover the window.
    void setBoundingRect(engine::Rect rect);
    engine::Rect getBoundingRect() const;
    // The window area to cover (design points).
    void setWindowRect(engine::Rect rect);
    engine::Rect getWindowRect() const;
    // The scale at which the bounds just cover the window (nothing inside uses it).
    float getOptimalZoomOutLimit() const;

    // `point` clamped so that the bounds, at the node's scale, cover the window.
    engine::Point boundPos(engine::Point point) const;
    void updatePosition(engine::Point point);

    // Touch on; both arguments are ignored (priority 0, never swallows).
    void enableWithTouchPriority(int priority, bool swallowsTouches);
    void disable();

    void centerOnPoint(engine::Point point);
    void centerOnPoint(engine::Point point, float damping);
    void centerOnPoint(engine::Point point, float durationSeconds, float rate);
    void zoomOnPoint(engine::Point point, float durationSeconds, float scale);
    void zoomInOnPoint(engine::Point point, float durationSeconds);
    void zoomOutOnPoint(engine::Point point, float durationSeconds);
    // Zooms in below the middle of the scale range, else out.
    void handleDoubleTapAt(engine::Point point);

    // Internal steps, public for the owner's own gestures and for tests.
    void recordScrollPoint(engine::Touch* touch);
    engine::Point getHistoricSpeed() const;
    void beginScroll(engine::Point point);
    void moveScroll(engine::Point point);
    void endScroll(engine::Point point);
    // Pinch steps with view locations (frame pixels, origin top-left).
    void beginZoom(engine::Point a, engine::Point b);
    void moveZoom(engine::Point a, engine::Point b);
    void endZoom(engine::Point a, engine::Point b);
    void updateTime(float dtSeconds);

    engine::Node* node() const { return _node; }
    std::size_t storedTouchCount() const { return _touches.size(); }
    int sampleCount() const { return _sampleCount; }
    float scrollTime() const { return _scrollTime; }
    engine::Point pivot() const { return _pivot; }

    std::string typeName() const override { return "EXZoomController"; }

    // Settings, with their initial values.
    bool _pinchRecentres = true;
    // Scale change per unit of change of the finger distance.
    float _pinchScaleRate = 0.002f;
    float _maxScale = 1.0f;
    float _minScale = 0.5f;
    // Sampled drag speed to fling offset.
    float _flingFactor = 400.0f;
    float _flingDuration = 0.4f;
    // Damping of the drag follow and of the re-centring.
    float _followFactor = 0.4f;
    float _pinchFactor = 0.9f;
    // Smallest change of the finger distance that changes the scale.
    float _pinchThreshold = 3.0f;
    float _doubleTapDuration = 0.2f;

    static constexpr int sampleRingSize = 12;

private:
    struct ScrollSample {
        float timeSeconds = 0.0f;
        engine::Point location;
    };
    using StoredTouch = std::pair<std::string, engine::RefPtr<engine::Touch>>;

    engine::Touch* storedTouch(std::size_t index) const;
    void storeTouch(engine::Touch* touch);
    void forgetTouch(engine::Touch* touch);
    engine::Point inNodeSpace(engine::Touch* touch) const;
    // The window centre in the node's space.
    engine::Point windowCentreInNode() const;

    engine::Node* _node = nullptr; // not retained
    engine::Point _boundsTr;
    engine::Point _boundsBl;
    engine::Point _winTr;
    engine::Point _winBl;
    float _scrollTime = 0.0f;
    int _sampleCount = 0;
    ScrollSample _samples[sampleRingSize];
    engine::Point _pivot;
    float _pinchStartDistance = 0.0f;
    float _pinchStartScale = 0.0f;
    // The touches down, by their id written with "%d", in the order stored.
    std::vector<StoredTouch> _touches;
    engine::RefPtr<engine::Action> _flingAction;
};

// The animated zoom: a scale-to of the controlled node that, at each step,
// eases the node towards a point (in its space) and ends exactly centred on
// it, as far as the bounds allow. Holds its controller until destroyed.
class EXZoomControllerScale : public engine::ScaleTo {
public:
    static EXZoomControllerScale* actionWithDuration(float durationSeconds, float scale, EXZoomController* controller,
                                                     engine::Point point);
    bool initWithDuration(float durationSeconds, float scale, EXZoomController* controller, engine::Point point);
    void update(float progress) override;

    ~EXZoomControllerScale() override;

private:
    engine::RefPtr<EXZoomController> m_controller;
    engine::Point m_point;
};
