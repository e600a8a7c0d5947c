// The call actions: which function gets what, and who holds what.
#include "engine/EngineFixture.h"

#include "engine/actions/Actions.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

// Turns each call into a line of text, so one comparison of calls checks which methods ran, in
// what order and with which arguments. Pointers are compared by address with the expected ones,
// which a test must set before the actions run; left null, they make a call with a real node read
// "other node".
class Receiver : public Node {
public:
    void plain() { calls.push_back("plain"); }
    void withNode(Node* node) { calls.push_back(node == expectedNode ? "node" : "other node"); }
    void withInt(Node* /*node*/, int value) { calls.push_back("int " + std::to_string(value)); }
    // Passed by value through CallFuncND, which shows that its data may be a whole struct and not
    // just an int or a pointer.
    struct Cell {
        short column;
        short row;
        float weight;
    };
    void withCell(Node*, Cell cell) {
        calls.push_back("cell " + std::to_string(cell.column) + "," + std::to_string(cell.row));
    }
    void withObject(Ref* object) { calls.push_back(object == expectedObject ? "object" : "other object"); }

    std::vector<std::string> calls;
    Node* expectedNode = nullptr;
    Ref* expectedObject = nullptr;
};

// A method declared on a base class, called through a derived target.
class DerivedReceiver : public Receiver {};

class CallActionsTest : public enginetest::EngineFixture {};

TEST_F(CallActionsTest, EachKindCallsWithItsArguments) {
    Layer* layer = startScene();
    auto* receiver = createObject<DerivedReceiver>();
    layer->addChild(receiver);
    Node* mover = Node::create();
    layer->addChild(mover);
    receiver->expectedNode = mover;
    Node* payload = Node::create();
    receiver->expectedObject = payload;
    int lambdaCalls = 0;

    // The sequence runs on mover while the member calls go to receiver, so the node handed over
    // must be mover. If receiver were passed instead, the log would read "other node". No member
    // takes time, so a single step reaches them all.
    mover->runAction(Sequence::create({
        CallFunc::create(receiver, &Receiver::plain),
        CallFuncN::create(receiver, &Receiver::withNode),
        CallFuncND::create(receiver, &Receiver::withInt, 42),
        CallFuncND::create(receiver, &Receiver::withCell, Receiver::Cell{3, 7, 0.5f}),
        CallFuncO::create(receiver, &Receiver::withObject, payload),
        CallFunc::create([&] { ++lambdaCalls; }),
        CallFuncN::create([&](Node* n) { lambdaCalls += n == mover ? 10 : 100; }),
    }));
    step();
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"plain", "node", "int 42", "cell 3,7", "object"}));
    // 1 from the plain lambda and 10 from the one that got mover; any other node would have made
    // it 101.
    EXPECT_EQ(lambdaCalls, 11);
}

TEST_F(CallActionsTest, TheObjectIsRetainedWhileTheActionLives) {
    RefPtr<Receiver> receiver(createObject<Receiver>());
    RefPtr<Node> payload(Node::create());
    RefPtr<CallFuncO> call(CallFuncO::create(receiver.get(), &Receiver::withObject, payload.get()));
    step(); // drains the pool: only our references are left
    // One reference is the RefPtr above, the other the action's own.
    EXPECT_EQ(payload->referenceCount(), 2u);
    EXPECT_EQ(call->object(), payload.get());
    call.reset();
    EXPECT_EQ(payload->referenceCount(), 1u);
    // The member call's target is not retained.
    unsigned receiverRefs = receiver->referenceCount();
    // The count was read before this create, so a reference taken by the action would show as one
    // more. Since none is taken, whoever creates a member call must keep its target alive for as
    // long as the action can fire.
    RefPtr<CallFunc> plain(CallFunc::create(receiver.get(), &Receiver::plain));
    step();
    EXPECT_EQ(receiver->referenceCount(), receiverRefs);
}

TEST_F(CallActionsTest, MissingTargetsAreRefused) {
    Receiver* none = nullptr;
    EXPECT_EQ(CallFunc::create(none, &Receiver::plain), nullptr);
    EXPECT_EQ(CallFuncN::create(none, &Receiver::withNode), nullptr);
    EXPECT_EQ(CallFuncND::create(none, &Receiver::withInt, 1), nullptr);
    EXPECT_EQ(CallFuncO::create(none, &Receiver::withObject, static_cast<Ref*>(nullptr)), nullptr);
    // An empty std::function counts as a missing target too; calling one would throw
    // std::bad_function_call.
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
}

TEST_F(CallActionsTest, CallsRepeatWithTheirAction) {
    Layer* layer = startScene();
    auto* receiver = createObject<Receiver>();
    layer->addChild(receiver);
    receiver->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), CallFuncND::create(receiver, &Receiver::withInt, 5)}), 4));
    // Four cycles of 0.1 s end after about 0.4 s, and the rest of the second would expose a fifth
    // call.
    advance(1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>(4, "int 5")));
}

TEST_F(CallActionsTest, ActionsRunSideBySideInTheOrderTheyWereStarted) {
    Layer* layer = startScene();
    Node* first = Node::create();
    Node* second = Node::create();
    layer->addChild(first);
    layer->addChild(second);
    std::vector<std::string> calls;
    // Captures calls by reference, so the vector has to outlive every step that can fire a note;
    // what is only a pointer, which is enough for string literals.
    auto note = [&](const char* what) { return CallFunc::create([&calls, what] { calls.push_back(what); }); };
    first->runAction(note("first a"));
    second->runAction(note("second a"));
    first->runAction(MoveBy::create(1, {60, 0})); // runs alongside
    first->runAction(Sequence::create({DelayTime::create(0.5f), note("first b")}));
    second->runAction(Sequence::create({DelayTime::create(0.5f), note("second b")}));
    first->runAction(Sequence::create({DelayTime::create(0.5f), note("first c")}));
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second a"}));
    // The note has already ended; the move and the two delayed sequences remain.
    EXPECT_EQ(first->numberOfRunningActions(), 3u);
    advance(0.5);
    // All three delays end in the same frame. "second b" comes between the two notes of the first
    // node, so the order is that of the runAction calls across nodes, not node by node.
    EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second a", "first b", "second b", "first c"}));
    EXPECT_NEAR(first->positionX(), 31, 1e-3); // 31 frames of 60 points a second
}

} // namespace
