// The zoom controller: its clamp, the events it ignores, the pinch midpoint
// and the double-tap zoom.

#include "EngineFixture.h"

#include "engine/input/Touch.h"
#include "shell/EXZoomController.h"

#include <gtest/gtest.h>

namespace {

// Puts a 2000 x 3000 picture under a zoom controller. With the anchor at (0, 0) the node's
// position is the picture's lower-left corner, so the expected bounds are simply window size minus
// scaled picture size.
class EXZoomControllerTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        layer = startScene();
        picture = engine::Node::create();
        picture->setContentSize({2000, 3000});
        picture->setAnchorPoint({0, 0});
        layer->addChild(picture);
        controller = EXZoomController::controllerWithNode(picture);
        ASSERT_NE(controller, nullptr);
        layer->addChild(controller);
        controller->enableWithTouchPriority(0, false);
        step();
    }

    engine::Layer* layer = nullptr;
    engine::Node* picture = nullptr;
    EXZoomController* controller = nullptr;
};

TEST_F(EXZoomControllerTest, KeepsTheBoundsOverTheWindow) {
    struct Case {
        float scale;
        engine::Point asked;
        engine::Point given;
    };
    // The lower bound is the 768 x 1024 window minus the scaled picture: at scale 1, 768 - 2000 =
    // -1232 and 1024 - 3000 = -1976; at 0.5, 768 - 1000 = -232 and 1024 - 1500 = -476. The upper
    // bound is 0, so (50, -100) has just its x changed.
    const Case cases[] = {
        {1.0f, {100, 100}, {0, 0}},         {1.0f, {-5000, -5000}, {-1232, -1976}},
        {1.0f, {-600, -900}, {-600, -900}}, {0.5f, {-5000, -5000}, {-232, -476}},
        {0.5f, {50, -100}, {0, -100}},
    };
    for (const Case& c : cases) {
        picture->setScale(c.scale);
        EXPECT_EQ(controller->boundPos(c.asked), c.given) << c.scale << " " << c.asked.x << "," << c.asked.y;
    }
    // 768 / 2000 = 0.384 is the larger of the two window-to-picture ratios (1024 / 3000 is about
    // 0.341), so at this scale the picture still covers the window.
    EXPECT_NEAR(controller->getOptimalZoomOutLimit(), 0.384f, 1e-6f);
}

TEST_F(EXZoomControllerTest, MovedOrEndedWithNoStoredTouchIsIgnored) {
    picture->setPosition({-300, -400});
    // A finger that came down before the controller took touches.
    engine::RefPtr<engine::Touch> stray = engine::makeRef<engine::Touch>(7, engine::Point(400, 400));
    stray->moveTo({200, 300});
    controller->touchesMoved({stray.get()});
    controller->touchesEnded({stray.get()});
    controller->touchesCancelled({stray.get()});
    step(30);
    EXPECT_EQ(picture->position(), engine::Point(-300, -400));
    EXPECT_EQ(controller->storedTouchCount(), 0u);
    EXPECT_EQ(controller->sampleCount(), 0);
    EXPECT_EQ(picture->numberOfRunningActions(), 0u);
}

TEST_F(EXZoomControllerTest, PinchMidpointIsTakenFromViewToGlBeforeTheNodeSpace) {
    picture->setPosition({-100, -200});
    // View locations (origin top-left): the midpoint (200, 150) is GL (200, 874).
    controller->beginZoom({100, 100}, {300, 200});
    // The node's position is taken off the GL point: 200 + 100 = 300 and 874 + 200 = 1074. The
    // view's own y would give 150 + 200 = 350 instead.
    EXPECT_EQ(controller->pivot(), engine::Point(300, 1074));
}

TEST_F(EXZoomControllerTest, DragFollowsDampedAndAFastReleaseFlings) {
    picture->setPosition({-500, -500});
    engine::TouchInput& input = engine::Director::shared().touchInput();
    input.begin(1, {400, 600});
    for (int i = 1; i <= 6; ++i) {
        // A frame passes before each 20-unit move, so the release follows a steady motion and not
        // a single jump.
        step();
        input.move(1, {400.0f - 20.0f * i, 600.0f});
    }
    // 0.4 of the finger's offset from the drag's start, at each move.
    EXPECT_LT(picture->positionX(), -500.0f);
    const float beforeRelease = picture->positionX();
    input.end(1, {280, 600});
    EXPECT_EQ(picture->numberOfRunningActions(), 1u);
    advance(0.5);
    EXPECT_LT(picture->positionX(), beforeRelease);
    // 768 - 2000 = -1232 is the left bound at scale 1, which the fling must not pass.
    EXPECT_GE(picture->positionX(), -1232.0f);
}

TEST_F(EXZoomControllerTest, DoubleTapTogglesBetweenTheScaleLimits) {
    picture->setScale(1.0f);
    controller->handleDoubleTapAt({1000, 1500});
    // A quarter of a second lets the zoom finish, so the scale is read at its end value.
    advance(0.25);
    EXPECT_FLOAT_EQ(picture->scale(), 0.5f);
    controller->handleDoubleTapAt({1000, 1500});
    advance(0.25);
    EXPECT_FLOAT_EQ(picture->scale(), 1.0f);
}

} // namespace
