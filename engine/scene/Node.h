#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/Selector.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

// A node of the scene graph. Children are retained by their parent and placed
// in the parent's content space (origin at its bottom-left corner). Drawing
// order: ascending z, then order of arrival (later on top).
//
// Entering the running scene goes depth first: a node enters before its
// children, and the children enter in the order they were added (whatever
// their z, and whether or not the node was drawn before), each with its whole
// subtree before the next. Handlers registered on entering (a layer's touch
// and back key, a menu) follow that order, so of two menus the one that
// enters later, added later or deeper under the same parent, is offered a
// touch first.
//
// Rotation is in degrees, positive turns clockwise on screen. Hidden nodes are
// not drawn but keep their bounding box and run their actions.
class Node : public Ref {
public:
    Node();
    static Node* create();
    virtual bool init() { return true; }

    // --- Geometry -----------------------------------------------------------
    void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    Point position() const { return m_position; }
    float positionX() const { return m_position.x; }
    float positionY() const { return m_position.y; }

    // Sprites (0.5, 0.5); layers and scenes (0, 0) placed from their bottom-left.
    void setAnchorPoint(Point anchor);
    Point anchorPoint() const { return m_anchorPoint; }
    // When true the position places the bottom-left corner and the anchor is
    // only the pivot of scale and rotation (layers, scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool ignoresAnchorPointForPosition() const { return m_ignoreAnchorForPosition; }

    virtual void setContentSize(Size size);
    Size contentSize() const { return m_contentSize; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale (the uniform scale when both axes match).
    float scale() const { return m_scaleX; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

    void setRotation(float degrees);
    float rotation() const { return m_rotationDegrees; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // 0-255.
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t opacity() const { return m_opacity; }
    virtual void setColor(Color3B color) { m_color = color; }
    Color3B color() const { return m_color; }

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    int zOrder() const { return m_zOrder; }
    // Increases with every addChild and reorderChild (drawing order among equal z).
    uint64_t arrivalOrder() const { return m_arrivalOrder; }

    // --- Tree ---------------------------------------------------------------
    virtual void addChild(Node* child, int zOrder = 0, int tag = -1);
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // A reordered node counts as newly added among equal z.
    void reorderChild(Node* child, int zOrder);
    Node* childByTag(int tag) const;
    // In the order they were added (drawing does not change it).
    const std::vector<RefPtr<Node>>& children() const {
        if (m_detachedSlots) compactChildren();
        return m_children;
    }
    // By z, then arrival: the order they are drawn in.
    std::vector<RefPtr<Node>> childrenInDrawingOrder() const;
    std::size_t childCount() const { return m_children.size() - m_detachedSlots; }
    Node* parent() const { return m_parent; }

    // --- Transforms -----------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // A node that covers no area (scaled to 0 on some axis, itself or through
    // a parent) has no node space: every point converts to kUnreachablePoint,
    // outside its (0, 0, width, height).
    Point convertToNodeSpace(Point worldPoint) const;
    Point convertToWorldSpace(Point nodePoint) const;
    // The axis-aligned box, in the parent's space, of (0, 0, width, height)
    // through anchor, scale, rotation and position.
    Rect boundingBox() const;

    // --- Actions ------------------------------------------------------------
    // Returns the action (retained by the node's action list while it runs).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // --- Schedules (member functions of this node, or named callbacks) --------
    template <class T> void schedule(void (T::*fn)(), double intervalSeconds = 0.0) {
        scheduleKey(
            SelectorKey::of(fn), [self = static_cast<T*>(this), fn](float) { (self->*fn)(); }, intervalSeconds, true);
    }
    template <class T> void schedule(void (T::*fn)(float), double intervalSeconds = 0.0) {
        scheduleKey(
            SelectorKey::of(fn), [self = static_cast<T*>(this), fn](float dt) { (self->*fn)(dt); }, intervalSeconds,
            true);
    }
    template <class T> void scheduleOnce(void (T::*fn)(), double delaySeconds) {
        scheduleKey(
            SelectorKey::of(fn), [self = static_cast<T*>(this), fn](float) { (self->*fn)(); }, delaySeconds, false);
    }
    template <class T> void scheduleOnce(void (T::*fn)(float), double delaySeconds) {
        scheduleKey(
            SelectorKey::of(fn), [self = static_cast<T*>(this), fn](float dt) { (self->*fn)(dt); }, delaySeconds,
            false);
    }
    template <class T, class... A> void unschedule(void (T::*fn)(A...)) { unscheduleKey(SelectorKey::of(fn)); }
    template <class T, class... A> bool isScheduled(void (T::*fn)(A...)) const {
        return isScheduledKey(SelectorKey::of(fn));
    }
    void scheduleNamed(const std::string& name, std::function<void(float)> callback, double intervalSeconds,
                       bool repeat = true);
    void unscheduleNamed(const std::string& name);
    void unscheduleAllSelectors();

    void scheduleKey(const SelectorKey& key, std::function<void(float)> callback, double intervalSeconds, bool repeat);
    void unscheduleKey(const SelectorKey& key);
    bool isScheduledKey(const SelectorKey& key) const;

    // --- Life cycle -----------------------------------------------------------
    // In the running scene (between onEnter and onExit).
    bool isRunning() const { return m_running; }
    // Called when the node joins the running scene; the base reaches the children.
    virtual void onEnter();
    // Called when the node leaves the running scene; the base reaches the children.
    virtual void onExit();
    // Stops all actions and schedules (and touch/keypad handlers of layers),
    // recursively. Nothing of the node fires afterwards.
    virtual void cleanup();

    // --- Drawing ------------------------------------------------------------
    // Draws this node and its children (skipped when hidden).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws the node itself; `toWorld` is its node-to-world transform.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*toWorld*/) {}

    // --- Introspection (the runner's dump) ------------------------------------
    // A type name: game classes report their own class name.
    virtual std::string typeName() const { return "Node"; }
    // Image file or label text shown in a dump; empty when none.
    virtual std::string describeContent() const { return {}; }
    // A word for a state a dump shows after the running actions (a particle
    // system that is emitting); empty when none.
    virtual std::string describeState() const { return {}; }

    ~Node() override;

protected:
    void setParent(Node* parent) { m_parent = parent; }
    // childrenInDrawingOrder() without a copy: valid until the children change.
    const std::vector<RefPtr<Node>>& drawingOrder() const;

private:
    void detachChild(Node* child, bool cleanup);
    void childrenChanged();
    void compactChildren() const;
    // After any change to position, anchor, size, scale or rotation.
    void markTransformDirty() { m_toParentStale = true; }

    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotationDegrees = 0.0f;
    bool m_visible = true;
    bool m_ignoreAnchorForPosition = false;
    // nodeToParentTransform() as last made: the games ask for their nodes'
    // boxes many times a move, and most nodes stand still.
    mutable bool m_toParentStale = true;
    mutable AffineTransform m_toParent;
    bool m_running = false;
    uint8_t m_opacity = 255;
    Color3B m_color;
    int m_tag = -1;
    int m_zOrder = 0;
    uint64_t m_arrivalOrder = 0;
    Node* m_parent = nullptr; // not retained: the parent retains its children
    // In the order they were added. A detached child leaves an empty slot,
    // so removing one is constant time; the slots are closed before the list
    // is read, and once they outnumber the children.
    mutable std::vector<RefPtr<Node>> m_children;
    mutable std::size_t m_detachedSlots = 0;
    mutable std::size_t m_indexInParent = 0; // this node's slot in its parent's m_children
    // The children sorted for drawing, rebuilt by the first visit (or dump)
    // after a change.
    mutable std::vector<RefPtr<Node>> m_drawingOrder;
    mutable bool m_drawingOrderStale = false;
};

} // namespace engine
