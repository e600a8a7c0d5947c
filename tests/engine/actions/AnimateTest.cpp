// Frame animation: when frames appear, that they are written only on change,
// and running the animation again.
#include "engine/EngineFixture.h"

#include "engine/actions/Actions.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace {

using namespace engine;

class AnimateTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Layer* layer = startScene();
        Texture2D* strip = TextureCache::shared().addImage("animate-test-strip.png");
        for (int i = 0; i < 3; ++i)
            frames.emplace_back(SpriteFrame::create(strip, Rect(10.0f * i, 0, 10, 12)));
        animation.reset(Animation::create(0.1f)); // 3 frames: 0.3 s
        for (auto& f : frames)
            animation->addFrame(f.get());
        idle.reset(SpriteFrame::create(strip, Rect(0, 0, 64, 64)));
        sprite = Sprite::createWithSpriteFrame(idle.get());
        layer->addChild(sprite);
    }

    // The animation frame the sprite shows, -1 for none of them.
    int shownFrame() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        return -1;
    }

    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<Animation> animation;
    RefPtr<SpriteFrame> idle;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, FirstFrameAtTheNextUpdateThenOnePerDelay) {
    sprite->runAction(Animate::create(animation.get()));
    EXPECT_TRUE(sprite->isFrameDisplayed(idle.get())); // not inside runAction
    // (steps since the run, frame shown after it)
    const std::pair<int, int> expected[] = {{1, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {18, 2}, {40, 2}};
    int stepped = 0;
    for (auto [steps, index] : expected) {
        step(steps - stepped);
        stepped = steps;
        EXPECT_EQ(shownFrame(), index) << "after " << steps << " steps";
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->contentSize(), Size(10, 12)); // the frame sets the content size
}

TEST_F(AnimateTest, WritesTheFrameOnlyWhenTheIndexChanges) {
    sprite->runAction(Animate::create(animation.get()));
    step();
    ASSERT_EQ(shownFrame(), 0);
    sprite->setTextureRect(Rect(1, 2, 3, 4)); // the game changes it meanwhile
    step(4);
    EXPECT_EQ(sprite->textureRect(), Rect(1, 2, 3, 4)); // still frame 0: not rewritten
    step();
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(AnimateTest, RunsAgainFromTheFirstFrame) {
    RefPtr<Animate> animate(Animate::create(animation.get()));
    sprite->runAction(animate.get());
    advance(0.5);
    ASSERT_EQ(shownFrame(), 2);

    sprite->runAction(animate.get()); // the same action, once it ended
    EXPECT_EQ(shownFrame(), 2);
    step();
    EXPECT_EQ(shownFrame(), 0);

    step(7); // frame 1; the same action run again while it runs restarts it
    ASSERT_EQ(shownFrame(), 1);
    sprite->runAction(animate.get());
    EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(shownFrame(), 0);
    step(17);
    EXPECT_EQ(shownFrame(), 2);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);

    sprite->runAction(Animate::create(animation.get())); // a new one
    step();
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(AnimateTest, LoopsUnderRepeatForever) {
    sprite->runAction(RepeatForever::create(Animate::create(animation.get())));
    std::vector<int> shown;
    for (int i = 0; i < 36; ++i) {
        step();
        shown.push_back(shownFrame());
    }
    std::vector<int> cycle = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0};
    std::vector<int> expected = cycle;
    expected.insert(expected.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(shown, expected);
}

TEST_F(AnimateTest, BadInputDoesNothing) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Node* plain = Node::create();
    sprite->addChild(plain);
    plain->runAction(Animate::create(animation.get())); // not a sprite
    RefPtr<Animation> empty(Animation::create(0.1f));
    sprite->runAction(Animate::create(empty.get()));
    advance(0.5);
    EXPECT_TRUE(sprite->isFrameDisplayed(idle.get()));
}

} // namespace
