// The alert box: its build, a press calling the target, and a double press
// that calls twice but removes the alert once.

#include "EngineFixture.h"

#include "engine/menu/Menu.h"
#include "shell/AlertView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The alert's target: counts which of its functions ran and with what.
class AlertOwner : public engine::Node {
public:
    void yes(engine::Ref* object) { calls.push_back({1, object}); }
    void no(engine::Ref* object) { calls.push_back({2, object}); }

    struct Call {
        int button;
        engine::Ref* argument;
    };
    std::vector<Call> calls;
};

class AlertViewTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = startScene();
        owner = engine::createObject<AlertOwner>();
        layer->addChild(owner);
        alert = AlertView::create("Title", "A message", "Yes", "No", owner, &AlertOwner::yes, &AlertOwner::no);
        ASSERT_NE(alert, nullptr);
        layer->addChild(alert);
        step();
    }

    engine::Layer* layer = nullptr;
    AlertOwner* owner = nullptr;
    AlertView* alert = nullptr;
};

TEST_F(AlertViewTest, PopsInCentredWithAFadingBackdrop) {
    EXPECT_EQ(alert->position(), engine::Point(384, 512));
    EXPECT_TRUE(alert->isTouchEnabled());
    advance(0.3);
    // Backdrop and body, centred on the alert's origin.
    ASSERT_EQ(alert->childCount(), 2u);
    engine::Node* backdrop = alert->children()[0].get();
    engine::Node* body = alert->children()[1].get();
    EXPECT_EQ(backdrop->opacity(), 225);
    EXPECT_EQ(backdrop->zOrder(), 1000);
    EXPECT_EQ(body->zOrder(), 1001);
    EXPECT_FLOAT_EQ(body->scale(), 1.0f);
}

TEST_F(AlertViewTest, APressCallsItsFunctionWithTheTargetThenRemovesTheAlert) {
    alert->button2Callback(nullptr);
    // The call and the removal come on the next step of the alert's actions.
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(alert->parent(), layer);
    step();
    ASSERT_EQ(owner->calls.size(), 1u);
    EXPECT_EQ(owner->calls[0].button, 2);
    EXPECT_EQ(owner->calls[0].argument, owner);
    EXPECT_EQ(layer->childCount(), 1u); // only the owner is left
}

TEST_F(AlertViewTest, ASecondPressBeforeTheRemovalCallsAgainAndCleansUpOnce) {
    engine::RefPtr<AlertView> keep(alert);
    alert->button1Callback(nullptr);
    alert->button1Callback(nullptr);
    step();
    ASSERT_EQ(owner->calls.size(), 2u);
    EXPECT_EQ(owner->calls[0].button, 1);
    EXPECT_EQ(owner->calls[1].button, 1);
    EXPECT_EQ(alert->parent(), nullptr);
    EXPECT_EQ(layer->childCount(), 1u);
    EXPECT_EQ(alert->numberOfRunningActions(), 0u);
    // A late clean-up call changes nothing.
    alert->cleanUpCallback();
    step(2);
    EXPECT_EQ(owner->calls.size(), 2u);
}

} // namespace
