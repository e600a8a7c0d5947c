// Every game's scene drawn by the offscreen renderer's own blitter and by
// SDL's renderer alone: the frames must be the same pixels.
#include "FrameFixture.h"

#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using engine::SdlRenderer;

// Seconds into the round at which both frames are drawn: the prompt, the
// first moves and hints, and play under way.
constexpr double kMoments[] = {0.1, 1.5, 4.0, 9.0};

class DrawnFramesTest : public frametest::FrameFixture {};

// Index of the first byte that differs, or -1.
long firstDifference(SDL_Surface* a, SDL_Surface* b) {
    const std::size_t size = static_cast<std::size_t>(a->pitch) * static_cast<std::size_t>(a->h);
    const auto* pa = static_cast<const unsigned char*>(a->pixels);
    const auto* pb = static_cast<const unsigned char*>(b->pixels);
    for (std::size_t i = 0; i < size; ++i)
        if (pa[i] != pb[i]) return static_cast<long>(i);
    return -1;
}

TEST_F(DrawnFramesTest, TheBlitterDrawsEveryGameAsSdlDoes) {
    auto blitted = SdlRenderer::createOffscreen(768, 1024, {768, 1024});
    auto sdlOnly = SdlRenderer::createOffscreen(768, 1024, {768, 1024}, SdlRenderer::OffscreenDrawing::SdlOnly);
    ASSERT_TRUE(blitted && sdlOnly);
    engine::Director& director = engine::Director::shared();
    for (GameKind kind : frametest::kAllKinds) {
        open(kind);
        for (double seconds : kMoments) {
            runUntil(seconds);
            SCOPED_TRACE(sceneName() + " at " + std::to_string(seconds) + " s");
            director.setRenderer(blitted.get());
            director.drawScene();
            director.setRenderer(sdlOnly.get());
            director.drawScene();
            director.setRenderer(nullptr);
            SDL_Surface* a = blitted->readPixels();
            SDL_Surface* b = sdlOnly->readPixels();
            ASSERT_TRUE(a && b);
            const long at = firstDifference(a, b);
            EXPECT_EQ(at, -1) << "first at pixel (" << (at / 4) % a->w << ", " << (at / 4) / a->w << ")";
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
        director.reset();
    }
}

} // namespace
