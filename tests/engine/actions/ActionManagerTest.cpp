// The action manager's order and lifetimes with many actions started,
// stopped and restarted: the order actions step in is their start order,
// whatever was removed in between.
#include "engine/EngineFixture.h"

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// Never ends on its own; notes its name on every step.
class Noting : public ActionInterval {
public:
    Noting(std::string name, std::vector<std::string>& log, bool* destroyed = nullptr)
        : m_name(std::move(name)), m_log(log), m_destroyed(destroyed) {
        initWithDuration(1000.0f);
    }
    ~Noting() override {
        if (m_destroyed) *m_destroyed = true;
    }
    void update(float) override { m_log.push_back(m_name); }
    void stop() override {
        m_log.push_back(m_name + ".stop");
        ActionInterval::stop();
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool* m_destroyed;
};

class ActionManagerTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = startScene();
    }
    Node* addNode() {
        Node* node = Node::create();
        layer->addChild(node);
        return node;
    }
    std::vector<std::string> stepLog() {
        log.clear();
        step();
        return log;
    }
    Layer* layer = nullptr;
    std::vector<std::string> log;
};

TEST_F(ActionManagerTest, StartOrderHoldsThroughManyRemovalsAndRestarts) {
    // Enough removed to be compacted away more than once.
    constexpr int kNodes = 200;
    std::vector<Node*> nodes;
    std::vector<Action*> actions;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(addNode());
        actions.push_back(nodes.back()->runAction(new Noting(std::to_string(i), log)));
        actions.back()->release(); // the manager holds it
    }
    // Every other node's actions stopped; every fifth action of the rest
    // started again, which puts it last.
    std::vector<std::string> expected, restarted;
    for (int i = 0; i < kNodes; ++i) {
        if (i % 2 == 0) {
            nodes[static_cast<std::size_t>(i)]->stopAllActions();
        } else if (i % 5 == 0) {
            restarted.push_back(std::to_string(i));
        } else {
            expected.push_back(std::to_string(i));
        }
    }
    for (const std::string& name : restarted) {
        const auto i = static_cast<std::size_t>(std::stoi(name));
        nodes[i]->runAction(actions[i]);
    }
    expected.insert(expected.end(), restarted.begin(), restarted.end());
    EXPECT_EQ(stepLog(), expected);
    EXPECT_EQ(Director::shared().actionManager().runningActionCount(), expected.size());
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(nodes[static_cast<std::size_t>(i)]->numberOfRunningActions(), i % 2 ? 1u : 0u) << i;

    // A node's actions in start order, by tag, and stopped one by one.
    Node* busy = addNode();
    for (int i = 0; i < 100; ++i)
        busy->runAction(new Noting("busy" + std::to_string(i), log))->setTag(i % 10);
    for (Action* a : Director::shared().actionManager().actionsOf(busy))
        a->release();
    for (int i = 0; i < 60; ++i)
        busy->stopAction(busy->actionByTag(i % 10));
    ASSERT_EQ(busy->numberOfRunningActions(), 40u);
    const auto left = Director::shared().actionManager().actionsOf(busy);
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(left[i]->tag(), static_cast<int>((i + 60) % 10)) << i;
}

TEST_F(ActionManagerTest, ARemovedActionIsStoppedThenReleasedAtOnceOutsideAnUpdate) {
    Node* node = addNode();
    bool destroyed = false;
    Action* action = node->runAction(new Noting("a", log, &destroyed));
    action->release();
    step();
    log.clear();
    node->stopAction(action);
    EXPECT_EQ(log, std::vector<std::string>{"a.stop"});
    EXPECT_TRUE(destroyed);

    // Stopped from inside an update (by another action's step): it goes when
    // the update is over, and neither steps again.
    bool secondDestroyed = false;
    class Stopper : public ActionInterval {
    public:
        explicit Stopper(Action* victim) : m_victim(victim) { initWithDuration(1000.0f); }
        void update(float) override {
            if (m_victim) target()->stopAction(std::exchange(m_victim, nullptr));
        }
        Action* m_victim;
    };
    Node* other = addNode();
    Action* second = other->runAction(new Noting("b", log, &secondDestroyed));
    second->release();
    node->runAction(new Stopper(second))->release();
    // b started first, so it steps first; the stopper then stops it.
    EXPECT_EQ(stepLog(), (std::vector<std::string>{"b", "b.stop"}));
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(stepLog(), std::vector<std::string>{});
}

} // namespace
