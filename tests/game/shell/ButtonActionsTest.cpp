/*
 * Runs each button animation on a sprite in a live scene and compares the sprite's scale with
 * expected values at chosen 60 Hz frames. Where an action has random pauses, the draws are queued
 * first, because the wobble has taken both by the time runAction returns. Sampling moves the scene
 * forward, so checks made after it see the state at the last sampled frame.
 */
#include "ShellTestSupport.h"

#include "engine/scene/Sprite.h"
#include "shell/ButtonActions.h"

namespace {

using shelltest::ShellFixture;

struct ScaleSample {
    int frame; // frames of 1/60 s after the action was run
    float scaleX;
    float scaleY;
};

class ButtonActionsTest : public ShellFixture {
protected:
    engine::Sprite* startSprite(float scale) {
        engine::Layer* layer = startScene();
        engine::Sprite* sprite = engine::Sprite::create("Play.png");
        sprite->setScale(scale);
        layer->addChild(sprite);
        return sprite;
    }

    // Steps to each sample's frame in turn and checks the scale there.
    void expectScales(engine::Sprite* sprite, const std::vector<ScaleSample>& samples) {
        int at = 0;
        for (const ScaleSample& sample : samples) {
            // step() gets a frame count, not a target, so the difference is passed: samples 9, 18,
            // 24, 30 step 9, 9, 6, 6. Samples must therefore be in rising frame order.
            step(sample.frame - at);
            at = sample.frame;
            EXPECT_NEAR(sprite->scaleX(), sample.scaleX, 1e-4) << "frame " << sample.frame;
            EXPECT_NEAR(sprite->scaleY(), sample.scaleY, 1e-4) << "frame " << sample.frame;
        }
    }
};

TEST_F(ButtonActionsTest, TapBounceSwellsAndSettlesInHalfASecond) {
    engine::Sprite* sprite = startSprite(1.0f);
    sprite->runAction(TapBounce());
    expectScales(sprite, {{9, 1.3f, 1.3f}, {18, 1.0f, 1.0f}, {24, 1.1f, 1.1f}, {30, 1.0f, 1.0f}});
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(ButtonActionsTest, SquashStretchEndsAtTheDesignScaleNotTheFormerScale) {
    // Starting at 0.5 tells fixed targets from relative ones: the last sample must be 1.0, not
    // 0.5.
    engine::Sprite* sprite = startSprite(0.5f);
    sprite->runAction(SquashStretch());
    expectScales(sprite, {{9, 0.8f, 1.0f}, {18, 1.0f, 0.8f}, {27, 0.8f, 1.0f}, {36, 1.0f, 0.8f}, {45, 1.0f, 1.0f}});
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(ButtonActionsTest, WobbleDrawsItsPausesOnceAndKeepsThemEveryCycle) {
    engine::Sprite* sprite = startSprite(0.0f);
    random().push(0); // d1 = 2 s
    random().push(2); // d2 = 4 s
    sprite->runAction(ButtonWobble());
    EXPECT_EQ(random().drawCount(), 2u);

    // Invisible for the first pause, then the first squash grows it; one
    // cycle is 2 + 0.75 + 4 = 6.75 s, and the next squash starts 2 s later.
    expectScales(sprite, {{120, 0.0f, 0.0f},
                          {129, 0.8f, 1.0f},
                          {165, 1.0f, 1.0f},
                          {525, 1.0f, 1.0f},
                          {534, 0.8f, 1.0f},
                          {570, 1.0f, 1.0f}});
    // Frame 570 is 9.5 s, inside the second 6.75 s cycle, so a new draw at the cycle's start would
    // be counted here.
    EXPECT_EQ(random().drawCount(), 2u);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
}

TEST_F(ButtonActionsTest, WobblePausesAreTheDrawModuloThreePlusTwoSeconds) {
    engine::Sprite* sprite = startSprite(0.0f);
    // Draws above 2 are needed to show the modulo: 0 and 2 give the same pauses with or without
    // it.
    random().push(5); // d1 = 5 % 3 + 2 = 4 s
    random().push(7); // d2 = 7 % 3 + 2 = 3 s
    sprite->runAction(ButtonWobble());
    // First squash at 4 s; the next at 4 + 0.75 + 3 + 4 = 11.75 s.
    expectScales(sprite, {{240, 0.0f, 0.0f}, {249, 0.8f, 1.0f}, {705, 1.0f, 1.0f}, {714, 0.8f, 1.0f}});
}

TEST_F(ButtonActionsTest, TapBounceRunsBesideAWobbleWithoutStoppingIt) {
    engine::Sprite* sprite = startSprite(1.0f);
    random().push(0);
    random().push(0);
    sprite->runAction(ButtonWobble());
    sprite->runAction(TapBounce());
    EXPECT_EQ(sprite->numberOfRunningActions(), 2u);
    step(30);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    // 30 + 90 + 9 is frame 129: the 2 s pause ends at frame 120 and the first squash reaches 0.8
    // nine frames later.
    step(90 + 9);
    EXPECT_NEAR(sprite->scaleX(), 0.8f, 1e-4);
}

} // namespace
