// Sprites: what sets the texture rectangle and content size, and what only
// changes the drawing.
#include "engine/EngineFixture.h"

#include "engine/effects/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

#include "engine/render/RenderTestSupport.h"

#include <SDL.h>

#include <vector>

namespace {

using namespace engine;

// Draws nothing and keeps a copy of each quad it is given, so a test can inspect what a node asked
// for. Triangles are dropped and not counted. Neither beginFrame nor resetState clears the list,
// so quads pile up over several visits: use a new recorder where the count matters.
class QuadRecorder final : public Renderer {
public:
    Size viewSize() const override { return {768, 1024}; }
    void beginFrame(Color4B) override {}
    void drawQuad(const DrawQuad& quad) override { quads.push_back(quad); }
    void drawTriangles(const Texture2D*, const DrawVertex*, std::size_t, BlendMode) override {}
    void endFrame() override {}
    bool savePng(const std::string&) override { return false; }
    void resetState() override {}
    std::size_t drawCallCount() const override { return quads.size(); }
    std::vector<DrawQuad> quads;
};

// Only the size matters to the callers. The surface goes straight to fromSurface and is not freed
// here.
RefPtr<Texture2D> blankTexture(int width, int height) {
    return Texture2D::fromSurface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                                  "blank");
}

class SpriteTest : public enginetest::EngineFixture {};

TEST_F(SpriteTest, TextureKeepsTheRectangleAndADisplayFrameSetsAllThree) {
    RefPtr<Texture2D> small = blankTexture(20, 10);
    RefPtr<Texture2D> sheet = blankTexture(64, 32);
    RefPtr<Sprite> sprite(Sprite::createWithTexture(small.get()));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->anchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(sprite->contentSize(), Size(20, 10));

    // The sheet is larger than the first texture in both directions, so a rectangle reset to the
    // whole new texture would show up as 64 by 32.
    sprite->setTexture(sheet.get());
    EXPECT_EQ(sprite->texture(), sheet.get());
    EXPECT_EQ(sprite->textureRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(sprite->contentSize(), Size(20, 10));

    // The rectangle lies inside the 20 by 10 texture but matches neither its origin nor its size,
    // so the values expected below can only come from the frame.
    RefPtr<SpriteFrame> frame(SpriteFrame::create(small.get(), Rect(2, 1, 8, 6)));
    sprite->setDisplayFrame(frame.get());
    EXPECT_EQ(sprite->texture(), small.get());
    EXPECT_EQ(sprite->textureRect(), Rect(2, 1, 8, 6));
    EXPECT_EQ(sprite->contentSize(), Size(8, 6));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));
}

TEST_F(SpriteTest, FlipsColourAndOpacityOnlyChangeTheDrawing) {
    RefPtr<Texture2D> texture = blankTexture(20, 10);
    RefPtr<Sprite> sprite(Sprite::createWithTexture(texture.get()));
    sprite->setPosition(100, 200);
    // Taken before the setters run, as the reference they must leave unchanged.
    const Rect box = sprite->boundingBox();
    sprite->setFlipX(true);
    sprite->setFlipY(true);
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(40);
    EXPECT_EQ(sprite->boundingBox(), box);
    EXPECT_EQ(sprite->contentSize(), Size(20, 10));

    QuadRecorder renderer;
    sprite->visit(renderer, AffineTransform::identity());
    // Must stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(renderer.quads.size(), 1u);
    const DrawQuad& quad = renderer.quads.front();
    EXPECT_TRUE(quad.flipX && quad.flipY);
    EXPECT_EQ(quad.color, (Color4B{10, 20, 30, 40}));
    EXPECT_EQ(quad.source, Rect(0, 0, 20, 10));
    // The anchor is the middle, so the lower corner is at 100 - 20/2 = 90 and 200 - 10/2 = 195.
    // Both flips are on, yet the origin still maps there: they travel as flags and not in the
    // transform.
    EXPECT_EQ(quad.transform.apply({0, 0}), Point(90, 195)); // placed by its centre
}

// A texture swapped for a smaller image keeps the sprite's rectangle; the
// part of it the image covers is drawn over the whole sprite, the same way
// upright, turned and as a progress timer.
TEST_F(SpriteTest, ASwappedSmallerImageDrawsTheSameUprightTurnedAndAsAProgressTimer) {
    RefPtr<Texture2D> large = Texture2D::fromSurface(rendertest::solidSurface(32, 32, {255, 0, 0, 255}), "large");
    RefPtr<Texture2D> small = Texture2D::fromSurface(rendertest::solidSurface(16, 16, {0, 0, 255, 255}), "small");
    // Renders the node alone on a cleared 64 by 64 target and counts its blue pixels.
    auto bluePixelsOf = [](Node* node) {
        auto renderer = SdlRenderer::createOffscreen(64, 64);
        renderer->beginFrame({0, 0, 0, 0});
        node->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        SDL_Surface* frame = renderer->readPixels();
        int blue = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color4B c = rendertest::pixelAt(frame, x, y);
                // The comparison adds 0 or 1. The limits reject the red image and the transparent
                // background, yet tolerate slight blending at edges.
                blue += c.b > 200 && c.r < 50 && c.a > 200;
            }
        SDL_FreeSurface(frame);
        return blue;
    };

    RefPtr<Sprite> sprite(Sprite::createWithTexture(large.get()));
    sprite->setTexture(small.get());
    sprite->setPosition(32, 32);
    const int upright = bluePixelsOf(sprite.get());
    // The 16 by 16 image has to fill the 32 by 32 rectangle, about 1024 pixels. Drawn at its own
    // size it would give only 256, far outside the tolerance.
    EXPECT_NEAR(upright, 32 * 32, 64);
    // Turning keeps the area, and the half diagonal of about 22.6 stays inside the target. The
    // slanted edges at 30 degrees need the wider tolerance.
    for (float degrees : {90.0f, 180.0f, 30.0f}) {
        sprite->setRotation(degrees);
        EXPECT_NEAR(bluePixelsOf(sprite.get()), upright, 96) << degrees << " degrees";
    }

    // The timer takes this same sprite, so the last turn is undone first.
    sprite->setRotation(0);
    RefPtr<ProgressTimer> timer(ProgressTimer::create(sprite.get()));
    timer->setPercentage(100);
    timer->setPosition(32, 32);
    EXPECT_NEAR(bluePixelsOf(timer.get()), upright, 96) << "progress timer";
}

} // namespace
