#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

// One finger. View locations are in frame pixels with the origin top-left;
// GL locations are design points with the origin bottom-left.
class Touch : public Ref {
public:
    Touch(int id, Point viewLocation) : m_id(id), m_view(viewLocation), m_previousView(viewLocation) {}

    int id() const { return m_id; }
    Point locationInView() const { return m_view; }
    Point previousLocationInView() const { return m_previousView; }
    // GL coordinates (design points, origin bottom-left).
    Point location() const;
    Point previousLocation() const;

    // Moves the finger: the current location becomes the previous one.
    void moveTo(Point viewLocation) {
        m_previousView = m_view;
        m_view = viewLocation;
    }

private:
    int m_id;
    Point m_view;
    Point m_previousView;
};

using TouchSet = std::vector<Touch*>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A handler offered each touch on its own. Return true from touchBegan to
// claim the touch: the claimant then gets that touch's moved, ended and
// cancelled events.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* /*touch*/) {}
    virtual void touchEnded(Touch* /*touch*/) {}
    virtual void touchCancelled(Touch* /*touch*/) {}
};

// A handler that gets the set of touches nobody swallowed, all at once. Never
// called with an empty set.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet& /*touches*/) {}
    virtual void touchesMoved(const TouchSet& /*touches*/) {}
    virtual void touchesEnded(const TouchSet& /*touches*/) {}
    virtual void touchesCancelled(const TouchSet& /*touches*/) {}
};

} // namespace engine
