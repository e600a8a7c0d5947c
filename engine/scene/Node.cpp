/*
 * Keeps a tree of nodes, works out where each one stands and draws it. Parents hold references to
 * their children, while children point back with a plain pointer. Removing a child empties its
 * slot in m_children, and children() closes the gaps before the list is read. The node-to-parent
 * transform and the drawing order are cached, marked stale by changes and rebuilt on the next
 * read. Enter, exit and cleanup run down the tree over copies of the child list, because callbacks
 * may edit it. Actions and timers are handed to the shared Director.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
uint64_t g_nextArrival = 1;
} // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing of ours: drop their back pointer first.
    for (auto& child : m_children)
        if (child) child->setParent(nullptr);
    Director& director = Director::shared();
    director.actionManager().removeAllActions(this);
    // Callbacks made by schedule() capture the node as a plain pointer, so none may stay behind
    // once it is gone.
    director.scheduler().unscheduleAll(this);
}

Node* Node::create() {
    return createObject<Node>();
}

// Only this node's cache goes stale: children store transforms relative to their parent, so theirs
// stay valid. The other geometry setters follow the same rule.
void Node::setPosition(Point position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Point anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    m_rotationDegrees = degrees;
    markTransformDirty();
}

// --- Tree -------------------------------------------------------------------

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->m_parent) {
        logText("addChild: the node already has a parent; ignored");
        return;
    }
    child->m_zOrder = zOrder;
    // -1 means no tag was given, so one set earlier with setTag() survives.
    if (tag != -1) child->m_tag = tag;
    child->m_arrivalOrder = g_nextArrival++;
    child->m_parent = this;
    child->m_indexInParent = m_children.size();
    m_children.emplace_back(child);
    childrenChanged();
    // Under a parent that is not running, the child waits for the parent's own onEnter().
    if (m_running) child->onEnter();
}

void Node::detachChild(Node* child, bool cleanup) {
    // The stored index is checked against the pointer, because a child already taken out by
    // removeAllChildren() still carries its old index; it yields null here and the call ends.
    auto slotOf = [this](const Node* c) -> RefPtr<Node>* {
        const std::size_t i = c->m_indexInParent;
        return i < m_children.size() && m_children[i].get() == c ? &m_children[i] : nullptr;
    };
    RefPtr<Node>* slot = slotOf(child);
    if (!slot) return;
    RefPtr<Node> keep = *slot; // may be the last reference
    if (m_running) child->onExit();
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    // The exit callbacks may have changed the children (and closed the
    // slots); look again.
    if ((slot = slotOf(child))) {
        slot->reset();
        ++m_detachedSlots;
        // With 5 slots the third removal compacts (3 > 5 / 2 = 2), so the cost of closing gaps is
        // spread over the removals before it.
        if (m_detachedSlots > m_children.size() / 2) compactChildren();
    }
    childrenChanged();
}

// The survivors keep their order but move to lower slots, so their indices must be rewritten or
// detachChild() would not find them. Const because children() calls it; only mutable members
// change.
void Node::compactChildren() const {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), nullptr), m_children.end());
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->m_indexInParent = i;
    m_detachedSlots = 0;
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns.
    if (m_parent) m_parent->detachChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->m_parent == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // Emptied before any callback runs, so a child that an onExit() adds lands in the fresh list
    // and is not removed by this call.
    old.swap(m_children);
    m_detachedSlots = 0;
    childrenChanged();
    for (auto& child : old) {
        if (!child) continue;
        if (m_running) child->onExit();
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    // The slot in m_children stays as it is; only the sort keys change.
    child->m_arrivalOrder = g_nextArrival++;
    childrenChanged();
}

// Searches direct children only, in the order added. As -1 is the default tag, asking for it gives
// the first untagged child.
Node* Node::childByTag(int tag) const {
    for (const auto& child : children())
        if (child->m_tag == tag) return child.get();
    return nullptr;
}

namespace {

void sortForDrawing(std::vector<RefPtr<Node>>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        // Arrivals 5, 6, 7 with z 0, 1, 0 come out as 5, 7, 6.
        if (a->zOrder() != b->zOrder()) return a->zOrder() < b->zOrder();
        return a->arrivalOrder() < b->arrivalOrder();
    });
}

} // namespace

std::vector<RefPtr<Node>> Node::childrenInDrawingOrder() const {
    return drawingOrder();
}

// Returns the cache itself, which childrenChanged() clears, so a caller whose loop may change the
// children must copy it, as visit() does.
const std::vector<RefPtr<Node>>& Node::drawingOrder() const {
    if (m_drawingOrderStale) {
        m_drawingOrder = children();
        sortForDrawing(m_drawingOrder);
        m_drawingOrderStale = false;
    }
    return m_drawingOrder;
}

void Node::childrenChanged() {
    // Dropped at once, so it holds no removed child alive.
    m_drawingOrder.clear();
    m_drawingOrderStale = true;
}

// --- Transforms -----------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    if (!m_toParentStale) return m_toParent;
    Point anchorInPoints(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
    double radians = static_cast<double>(m_rotationDegrees) * std::numbers::pi / 180.0;
    // Most nodes are not turned: cos 0 is 1 and sin 0 is 0 (of its sign) exactly.
    float cosR = m_rotationDegrees == 0 ? 1.0f : static_cast<float>(std::cos(radians));
    float sinR = m_rotationDegrees == 0 ? static_cast<float>(radians) : static_cast<float>(std::sin(radians));
    // Clockwise on screen with y up: rotate by -angle.
    AffineTransform t;
    t.a = cosR * m_scaleX;
    t.b = -sinR * m_scaleX;
    t.c = sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    // The anchor is the pivot; the position places the anchor, or the
    // bottom-left corner when the node ignores the anchor for position.
    Point pivotTarget = m_ignoreAnchorForPosition ? m_position + anchorInPoints : m_position;
    // For size 100 × 50, anchor (0.5, 0.5), scale 2, no rotation and position (200, 100), the
    // anchor lies at (50, 25), so tx = 200 - 100 = 100 and ty = 100 - 50 = 50. When the anchor is
    // ignored for position, the target becomes (250, 125) and the result (150, 75).
    t.tx = pivotTarget.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = pivotTarget.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    m_toParent = t;
    m_toParentStale = false;
    return t;
}

// Multiplies local transforms from the node up to the root, so the cost grows with depth. The
// result is not cached, since a move of any ancestor would change it.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Point Node::convertToNodeSpace(Point worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(Point nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- Actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    Director::shared().actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::shared().actionManager().removeAllActions(this);
}

void Node::stopAction(Action* action) {
    Director::shared().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::shared().actionManager().removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::shared().actionManager().actionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return Director::shared().actionManager().runningActionCount(this);
}

// --- Schedules --------------------------------------------------------------

void Node::scheduleKey(const SelectorKey& key, std::function<void(float)> callback, double intervalSeconds,
                       bool repeat) {
    Director::shared().scheduler().schedule(this, key, std::move(callback), intervalSeconds, repeat);
}

void Node::unscheduleKey(const SelectorKey& key) {
    Director::shared().scheduler().unschedule(this, key);
}

bool Node::isScheduledKey(const SelectorKey& key) const {
    return Director::shared().scheduler().isScheduled(this, key);
}

void Node::scheduleNamed(const std::string& name, std::function<void(float)> callback, double intervalSeconds,
                         bool repeat) {
    scheduleKey(SelectorKey::named(name), std::move(callback), intervalSeconds, repeat);
}

void Node::unscheduleNamed(const std::string& name) {
    unscheduleKey(SelectorKey::named(name));
}

void Node::unscheduleAllSelectors() {
    Director::shared().scheduler().unscheduleAll(this);
}

// --- Life cycle -----------------------------------------------------------------

void Node::onEnter() {
    m_running = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> children = this->children();
    // A copied child may have been removed meanwhile, or already entered by addChild() because
    // m_running is set; the test skips both, so none enters twice.
    for (auto& child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onExit() {
    // Cleared before the children exit, so a child added by one of their callbacks is not entered.
    m_running = false;
    std::vector<RefPtr<Node>> children = this->children();
    for (auto& child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    // Runs whether or not the node ever entered, since timers can be scheduled before that.
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children = this->children();
    for (auto& child : children)
        child->cleanup();
}

// --- Drawing ------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    // A point goes through this node's transform first, then the parent's, so the parent stands on
    // the left.
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    // Children below z 0 draw under the node itself. A copy: drawing may
    // change the children.
    std::size_t i = 0;
    std::vector<RefPtr<Node>> children = drawingOrder();
    // The index carries over to the second loop: with z -1, 0 and 3 the first child is drawn, then
    // the node, then the other two.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i)
        children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, toWorld);
}

} // namespace engine
