// Node geometry (bounding boxes, space conversion) and drawing order.
#include "engine/EngineFixture.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

class NodeTest : public enginetest::EngineFixture {};

// Compares the lower left corner and the size with a tolerance, since turned boxes come out of
// rounded sines and cosines. The name tells which table entry failed.
void expectRect(const Rect& actual, const Rect& expected, const std::string& name) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3) << name;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3) << name;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << name;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << name;
}

TEST_F(NodeTest, BoundingBoxUnderAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Point anchor;
        float scaleX, scaleY, rotation;
        // Given as the lower left corner and the size. Scaled per axis, the node is 200 × 25 about
        // (200, 300), so it starts at (100, 287.5). An eighth turn reaches (50 + 25) × 0.7071 =
        // 53.033 from the centre each way. Turned and scaled, 200 × 50 becomes 50 × 200, starting
        // at (175, 200). The size stays positive when mirrored: the box only moves to the other
        // side of the anchor.
        Rect box;
    };
    // A 100 × 50 node at (200, 300).
    const Case cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"bottom-left anchor", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"top-right anchor", {1, 1}, 1, 1, 0, {100, 250, 100, 50}},
        {"scaled 2 about the centre", {0.5f, 0.5f}, 2, 2, 0, {100, 250, 200, 100}},
        {"scaled per axis", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        {"scale 0: a point at the position", {0.5f, 0.5f}, 0, 0, 0, {200, 300, 0, 0}},
        {"scale 0 with a corner anchor", {1, 0}, 0, 0, 0, {200, 300, 0, 0}},
        {"mirrored", {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        // Clockwise: the right edge swings down.
        {"quarter turn about the bottom-left", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {"half turn about the bottom-left", {0, 0}, 1, 1, 180, {100, 250, 100, 50}},
        {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {200 - 53.0330f, 300 - 53.0330f, 106.0660f, 106.0660f}},
        {"turned and scaled", {0.5f, 0.5f}, 2, 1, -90, {175, 200, 50, 200}},
    };
    for (const Case& c : cases) {
        // A new node for each case, so nothing carries over from the one before.
        RefPtr<Node> node(Node::create());
        node->setContentSize({100, 50});
        node->setPosition(200, 300);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectRect(node->boundingBox(), c.box, c.name);
    }
}

// A node's transform follows every change after it was last asked for: it
// matches that of a node given the same values without being asked before.
TEST_F(NodeTest, TransformFollowsEveryChange) {
    using Change = void (*)(Node&);
    // Each entry calls one setter, so the index in the trace tells which change was not followed.
    const Change changes[] = {
        [](Node& n) { n.setPosition(30, -40); },
        [](Node& n) { n.setAnchorPoint(Point(0.25f, 1)); },
        [](Node& n) { n.setIgnoreAnchorPointForPosition(true); },
        [](Node& n) { n.setContentSize(Size(50, 20)); },
        [](Node& n) { n.setScale(2); },
        [](Node& n) { n.setScale(0.5f, 3); },
        [](Node& n) { n.setScaleX(-1); },
        [](Node& n) { n.setScaleY(4); },
        [](Node& n) { n.setRotation(30); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        RefPtr<Node> asked = makeRef<Node>();
        RefPtr<Node> fresh = makeRef<Node>();
        // Both nodes start with a size and an anchor other than zero. With either at zero, some of
        // the changes, such as ignoring the anchor, would not move the transform and so would test
        // nothing.
        for (Node* n : {asked.get(), fresh.get()}) {
            n->setContentSize(Size(10, 10));
            n->setAnchorPoint(Point(0.5f, 0.5f));
        }
        (void)asked->nodeToParentTransform();
        (void)asked->boundingBox();
        // By now the first node has worked out its transform and box once and the second has not,
        // so a result kept from before the change would make the two differ.
        changes[i](*asked);
        changes[i](*fresh);
        const AffineTransform a = asked->nodeToParentTransform();
        const AffineTransform b = fresh->nodeToParentTransform();
        // Exact comparison is right here: both nodes put the same values through the same
        // arithmetic.
        EXPECT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty);
        EXPECT_EQ(asked->boundingBox(), fresh->boundingBox());
    }
}

TEST_F(NodeTest, BoundingBoxEdgesCountAsInside) {
    RefPtr<Node> node(Node::create());
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    Rect box = node->boundingBox();
    struct Probe {
        Point p;
        bool inside;
    };
    // The box runs from 150 to 250 and from 275 to 325. Two opposite corners and a point on the
    // right edge are inside, so the upper edges count as well as the lower ones; a hundredth
    // beyond an edge is outside.
    for (Probe probe : {Probe{{150, 275}, true}, Probe{{250, 325}, true}, Probe{{250, 300}, true},
                        Probe{{250.01f, 300}, false}, Probe{{200, 274.99f}, false}}) {
        EXPECT_EQ(box.containsPoint(probe.p), probe.inside) << probe.p.x << "," << probe.p.y;
    }
}

TEST_F(NodeTest, BoundingBoxScaledSceneAnchoredAtTheTopKeepsItsTopEdge) {
    RefPtr<Node> layerLike(Node::create());
    // The position now places the unscaled lower left corner, and the anchor serves only as the
    // fixed point of the scaling. That point is (384, 1024), so half size gives x = 384 − 192 =
    // 192 and y = 1024 − 512 = 512.
    layerLike->setIgnoreAnchorPointForPosition(true);
    layerLike->setContentSize({768, 1024});
    layerLike->setAnchorPoint({0.5f, 1});
    layerLike->setScale(0.5f);
    expectRect(layerLike->boundingBox(), {192, 512, 384, 512}, "top edge stays at 1024");
}

TEST_F(NodeTest, ConvertToWorldAndBack) {
    RefPtr<Node> parent(Node::create());
    parent->setContentSize({300, 300});
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 40});
    child->setPosition(10, 20);
    parent->addChild(child);

    struct Case {
        float childRotation;
        Point anchor;
        Point nodePoint;
        Point world;
    };
    // In the second case (5, 0) becomes (15, 20) in the parent, then 100 + 2 × 15 = 130 and 100 +
    // 2 × 20 = 140. In the third the turn makes it (0, −5), so (10, 15) in the parent and (120,
    // 130) in the world.
    const Case cases[] = {
        {0, {0, 0}, {0, 0}, {120, 140}},         // the child's origin
        {0, {0, 0}, {5, 0}, {130, 140}},         // the parent's scale applies
        {90, {0, 0}, {5, 0}, {120, 130}},        // clockwise: +x turns to −y
        {0, {0.5f, 0.5f}, {20, 20}, {120, 140}}, // a centred anchor: the centre sits on the position
    };
    // The same child serves all cases, so each one sets both its rotation and its anchor.
    for (const Case& c : cases) {
        child->setRotation(c.childRotation);
        child->setAnchorPoint(c.anchor);
        Point world = child->convertToWorldSpace(c.nodePoint);
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        // Starts from the expected world point, not the computed one, so errors in the two
        // directions cannot cancel out.
        Point back = child->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.nodePoint.x, 1e-3);
        EXPECT_NEAR(back.y, c.nodePoint.y, 1e-3);
    }
}

TEST_F(NodeTest, ConvertIntoANodeScaledToZeroLandsOutsideIt) {
    RefPtr<Node> parent(Node::create());
    parent->setContentSize({300, 300});
    Node* child = Node::create();
    child->setContentSize({40, 40});
    child->setPosition(10, 20);
    parent->addChild(child);
    struct Case {
        const char* what;
        Point parentScale;
        Point childScale;
    };
    // A scale of 0 on even one axis leaves the transform without an inverse, whether it comes from
    // the node itself or from its parent.
    const Case cases[] = {
        {"child scaled to 0", {1, 1}, {0, 0}},
        {"child flattened on x", {1, 1}, {0, 1}},
        {"parent scaled to 0", {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent->setScale(c.parentScale.x, c.parentScale.y);
        child->setScale(c.childScale.x, c.childScale.y);
        const Rect own(0, 0, 40, 40);
        // The child's own position, the centre of the area it would cover unscaled, and the world
        // origin, where a parent scaled to 0 puts everything.
        for (Point world : {Point(10, 20), Point(30, 40), Point(0, 0)}) {
            EXPECT_FALSE(own.containsPoint(child->convertToNodeSpace(world)));
        }
        // A drag across it moves nothing in its space.
        EXPECT_EQ(child->convertToNodeSpace({10, 20}) - child->convertToNodeSpace({90, 70}), Point(0, 0));
    }
}

// Notes its name when drawn.
class DrawProbe : public Node {
public:
    // Notes only this node; the order in the list comes entirely from how visit() walks the tree.
    void draw(Renderer&, const AffineTransform&) override { order->push_back(name); }
    std::string name;
    // Shared by all probes of a test and not owned; it has to be set before the first visit.
    std::vector<std::string>* order = nullptr;
};

TEST_F(NodeTest, DrawnByZThenArrivalWithReorder) {
    std::vector<std::string> order;
    auto make = [&](const std::string& name) {
        auto* n = createObject<DrawProbe>();
        n->name = name;
        n->order = &order;
        return n;
    };
    RefPtr<DrawProbe> parent(make("parent"));
    DrawProbe* a = make("a");
    DrawProbe* d = make("d");
    // The z values are mixed on purpose, so that neither the order of adding nor its reverse gives
    // the expected result.
    parent->addChild(a, 0);
    parent->addChild(make("b"), -1);
    parent->addChild(make("c"), 0);
    parent->addChild(d, 1);
    parent->addChild(make("e"), 0);
    NullRenderer renderer;
    // Starts from an empty list and returns a copy, so each call describes exactly one pass over
    // the tree.
    auto drawn = [&] {
        order.clear();
        parent->visit(renderer, AffineTransform::identity());
        return order;
    };
    using Order = std::vector<std::string>;
    // Below z 0 under the parent itself; equal z: later on top.
    EXPECT_EQ(drawn(), (Order{"b", "parent", "a", "c", "e", "d"}));
    parent->reorderChild(a, 0); // counts as newly added among z 0
    EXPECT_EQ(drawn(), (Order{"b", "parent", "c", "e", "a", "d"}));
    // Moves from above the parent to below it, and comes after "b" as the later arrival at z −1.
    parent->reorderChild(d, -1);
    EXPECT_EQ(drawn(), (Order{"b", "d", "parent", "c", "e", "a"}));
    a->setVisible(false); // hidden: not drawn, children neither
    a->addChild(make("under a"));
    EXPECT_EQ(drawn(), (Order{"b", "d", "parent", "c", "e"}));
}

} // namespace

namespace {

// Children removed in any order (their slots are closed now and then) keep
// the others in the order they were added, and each can still be found and
// removed.
TEST_F(NodeTest, ChildrenKeepTheirOrderThroughManyRemovals) {
    constexpr int kChildren = 150;
    RefPtr<Node> parent = makeRef<Node>();
    std::vector<Node*> children;
    for (int i = 0; i < kChildren; ++i) {
        Node* child = Node::create();
        // The tag is the index at which the child was added, so a list of tags shows the order
        // directly.
        parent->addChild(child, 0, i);
        children.push_back(child);
    }
    std::vector<int> expected;
    for (int i = 0; i < kChildren; ++i) {
        // Keeps 1, 4, 7 and so on up to 148, fifty children, and removes the other hundred from
        // front to back.
        if (i % 3 == 1)
            expected.push_back(i);
        else
            children[static_cast<std::size_t>(i)]->removeFromParent();
    }
    // Removed from the back too, after the slots were closed.
    for (int i = kChildren - 1; i >= 0 && expected.size() > 20; --i)
        if (i % 3 == 1 && i > 100) {
            // Takes out 148, 145 and so on down to 103, sixteen children, which leaves the
            // thirty-four with tags 1 to 100.
            parent->removeChild(children[static_cast<std::size_t>(i)]);
            expected.erase(std::find(expected.begin(), expected.end(), i));
        }
    ASSERT_EQ(parent->childCount(), expected.size());
    std::vector<int> tags;
    for (const auto& child : parent->children())
        tags.push_back(child->tag());
    EXPECT_EQ(tags, expected);
    for (int tag : expected) {
        ASSERT_NE(parent->childByTag(tag), nullptr) << tag;
        EXPECT_EQ(parent->childByTag(tag)->parent(), parent.get());
    }
    // The first child removed must not be found through a slot it left behind.
    EXPECT_EQ(parent->childByTag(0), nullptr);
    std::vector<int> drawn;
    // All children have z 0, so drawing order must equal the order of adding.
    for (const auto& child : parent->childrenInDrawingOrder())
        drawn.push_back(child->tag());
    EXPECT_EQ(drawn, expected);
    parent->removeChildByTag(expected.front());
    EXPECT_EQ(parent->childCount(), expected.size() - 1);
    // The expected list still contains the removed tag 1, so the new front is its second entry, 4.
    EXPECT_EQ(parent->children().front()->tag(), expected[1]);
}

// A child whose exit removes a sibling: both go, the rest stay in order.
TEST_F(NodeTest, AChildLeavingCanTakeASiblingWithIt) {
    class Leaver : public Node {
    public:
        void onExit() override {
            Node::onExit();
            // The pointer is cleared before the removal starts, so a further exit of this node
            // finds nothing to remove and never follows a pointer to a sibling that is gone.
            if (sibling) std::exchange(sibling, nullptr)->removeFromParent();
        }
        Node* sibling = nullptr;
    };
    // The children hang on a running layer, so that removing one calls its onExit().
    Layer* layer = startScene();
    std::vector<Node*> children;
    for (int i = 0; i < 5; ++i) {
        Node* child = i == 1 ? createObject<Leaver>() : Node::create();
        layer->addChild(child, 0, i);
        children.push_back(child);
    }
    static_cast<Leaver*>(children[1])->sibling = children[3];
    // Child 3 is removed while the removal of child 1 is still under way, so the list of children
    // changes inside a change to that same list.
    children[1]->removeFromParent();
    std::vector<int> tags;
    for (const auto& child : layer->children())
        tags.push_back(child->tag());
    EXPECT_EQ(tags, (std::vector<int>{0, 2, 4}));
    // The count has to agree with the walk above: neither of the two removed children may still be
    // counted.
    EXPECT_EQ(layer->childCount(), 3u);
}

} // namespace
