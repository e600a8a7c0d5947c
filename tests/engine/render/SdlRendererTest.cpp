/*
 * Draws quads and triangles of known colours into small render targets, reads the pixels back and
 * compares them with positions and colours worked out by hand. Shapes are placed in design space,
 * whose origin is bottom-left, while pixel rows count from the top, so most expected positions
 * involve a vertical flip. The fixture holds one renderer and one read-back surface, and each
 * frame it renders replaces both, so a surface from an earlier frame must not be used after the
 * next one. The window test does its own set-up, because it also needs SDL's video subsystem.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/render/Texture.h"

#include "RenderTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using engine::AffineTransform;
using engine::BlendMode;
using engine::Color4B;
using engine::DrawQuad;
using engine::DrawVertex;
using engine::RefPtr;
using engine::SdlRenderer;
using engine::Size;
using engine::Texture2D;
using rendertest::pixelAt;

namespace {

// Alpha 0 tells an untouched pixel apart even from opaque black.
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

RefPtr<Texture2D> solidTexture(int width, int height, Color4B colour) {
    return Texture2D::fromSurface(rendertest::solidSurface(width, height, colour), "solid");
}

// 8×8 image in 4×4 quarters: red top-left, green top-right, blue
// bottom-left, white bottom-right. (SDL's software triangles sample 2×2
// images wrongly, so not smaller.)
RefPtr<Texture2D> fourColourTexture() {
    // Starts all white, so the bottom-right quarter needs no fill of its own.
    SDL_Surface* surface = rendertest::solidSurface(8, 8, kWhite);
    auto put = [surface](int x, int y, Color4B c) {
        SDL_Rect r{x, y, 4, 4};
        SDL_FillRect(surface, &r, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
    };
    put(0, 0, kRed);
    put(4, 0, kGreen);
    put(0, 4, kBlue);
    return Texture2D::fromSurface(surface, "four");
}

DrawQuad quadOf(const Texture2D* texture, Size size, AffineTransform transform) {
    DrawQuad quad;
    quad.texture = texture;
    // One size serves as both the source rectangle and the quad's design size, so any scaling
    // comes from the transform alone.
    quad.source = {0, 0, size.width, size.height};
    quad.size = size;
    quad.transform = transform;
    return quad;
}

AffineTransform translation(float x, float y) {
    // The fields are a, b, c, d, tx, ty, with x' = a·x + c·y + tx and y' = b·x + d·y + ty.
    return {1, 0, 0, 1, x, y};
}

// The 8×8 image drawn 16×16 on a 16×16 view, turned counter-clockwise about its middle.
AffineTransform turnedAboutMiddle(float degrees) {
    const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
    // The factor 2 here and in the sine scales the 8×8 image to 16×16 within the same matrix as
    // the turn.
    const float cosine = 2 * std::cos(radians);
    const float sine = 2 * std::sin(radians);
    AffineTransform turn{cosine, sine, -sine, cosine, 0, 0};
    // The rightmost transform applies first: the image's middle (4, 4) goes to the origin, is
    // scaled and turned there, then moves to the view's middle (8, 8). At 90 degrees this gives
    // (16 - 2y, 2x).
    return translation(8, 8).concat(turn).concat(translation(-4, -4));
}

bool near(Color4B a, Color4B b, int tolerance = 2) {
    // The 8-bit channels are promoted to int before subtracting, so a negative difference reaches
    // abs intact.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

class FrameTest : public ::testing::Test {
protected:
    // One frame of `draw` on a pixelsW×pixelsH offscreen renderer over `view`; returns its pixels.
    template <class Draw> SDL_Surface* frame(int pixelsW, int pixelsH, Size view, Draw draw, Color4B clear = kClear) {
        // A new renderer for every call, so no upload or state carries over from the frame before.
        renderer = SdlRenderer::createOffscreen(pixelsW, pixelsH, view);
        // EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a surface.
        EXPECT_NE(renderer, nullptr);
        renderer->beginFrame(clear);
        draw(*renderer);
        renderer->endFrame();
        // On the first call this is null, which SDL_FreeSurface accepts.
        SDL_FreeSurface(pixels);
        pixels = renderer->readPixels();
        return pixels;
    }
    void TearDown() override { SDL_FreeSurface(pixels); }

    // Kept after the frame so that a test can still query it, for instance for its draw call
    // count.
    std::unique_ptr<SdlRenderer> renderer;
    // Owned by the fixture. Tests that render without frame() store their surface here too, so
    // TearDown frees it even when an ASSERT ends the test early.
    SDL_Surface* pixels = nullptr;
};

TEST_F(FrameTest, OpaqueQuadLandsOnTheYFlippedPixels) {
    auto red = solidTexture(8, 5, kRed);
    // Design 32×24 onto 64×48 pixels: 2 pixels per point. The design rect
    // x 4..12, y 3..8 (origin bottom-left) is pixels x 8..24, y 32..42.
    SDL_Surface* out = frame(64, 48, {32, 24}, [&](SdlRenderer& r) {
        r.drawQuad(quadOf(red.get(), {8, 5}, translation(4, 3)));
    });
    ASSERT_NE(out, nullptr);
    int redPixels = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The flip turns the design top y = 8 into row 48 - 2·8 = 32 and the bottom y = 3 into
            // 48 - 2·3 = 42. The far edges are exclusive, which leaves 16 × 10 = 160 pixels.
            const bool inside = x >= 8 && x < 24 && y >= 32 && y < 42;
            const Color4B c = pixelAt(out, x, y);
            ASSERT_EQ(c, inside ? kRed : kClear) << x << "," << y;
            redPixels += inside;
        }
    }
    EXPECT_EQ(redPixels, 160);
    EXPECT_EQ(renderer->drawCallCount(), 1u);
}

// Screen quadrant colours (top-left, top-right, bottom-left, bottom-right) of
// the four-colour image drawn 16×16 under flips, mirrors and a rotation.
TEST_F(FrameTest, FlipsMirrorsAndRotation) {
    struct Case {
        const char* name;
        AffineTransform transform;
        bool flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flips mirror the image before the transform acts, as "rotated, flipX" shows: mirroring the
    // turned picture instead would put white at the top left, not red. The negative scales need an
    // offset of 16 to bring the picture back into the view.
    const Case cases[] = {
        {"plain", {2, 0, 0, 2, 0, 0}, false, false, kRed, kGreen, kBlue, kWhite},
        {"flipX", {2, 0, 0, 2, 0, 0}, true, false, kGreen, kRed, kWhite, kBlue},
        {"flipY", {2, 0, 0, 2, 0, 0}, false, true, kBlue, kWhite, kRed, kGreen},
        {"negative x scale", {-2, 0, 0, 2, 16, 0}, false, false, kGreen, kRed, kWhite, kBlue},
        {"negative y scale", {2, 0, 0, -2, 0, 16}, false, false, kBlue, kWhite, kRed, kGreen},
        {"flipX undoes negative x scale", {-2, 0, 0, 2, 16, 0}, true, false, kRed, kGreen, kBlue, kWhite},
        // 90° counter-clockwise: (x, y) -> (16 - 2y, 2x).
        {"rotated", {0, 2, -2, 0, 16, 0}, false, false, kGreen, kWhite, kRed, kBlue},
        {"rotated, flipX", {0, 2, -2, 0, 16, 0}, true, false, kRed, kBlue, kGreen, kWhite},
        // 60° counter-clockwise about the middle: each sample point shows the
        // quarter the turn brings there, as for the quarter turn.
        {"rotated 60 degrees", turnedAboutMiddle(60), false, false, kGreen, kWhite, kRed, kBlue},
    };
    auto image = fourColourTexture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* out = frame(16, 16, {16, 16}, [&](SdlRenderer& r) {
            DrawQuad quad = quadOf(image.get(), {8, 8}, c.transform);
            quad.flipX = c.flipX;
            quad.flipY = c.flipY;
            r.drawQuad(quad);
        });
        ASSERT_NE(out, nullptr);
        // Each sample lies in the middle of a screen quadrant, away from the colour seams. In the
        // "rotated" case pixel (4, 4) is design point (4, 12), which comes from image point (6,
        // 6): the top-right quarter, green.
        EXPECT_EQ(pixelAt(out, 4, 4), c.topLeft);
        EXPECT_EQ(pixelAt(out, 12, 4), c.topRight);
        EXPECT_EQ(pixelAt(out, 4, 12), c.bottomLeft);
        EXPECT_EQ(pixelAt(out, 12, 12), c.bottomRight);
    }
}

TEST_F(FrameTest, RotatedSolidBoxCoversItsDiamond) {
    // A 10×10 box turned 45° about its centre, placed at (16, 16).
    const float s = std::sqrt(0.5f);
    AffineTransform turn{s, s, -s, s, 0, 0};
    AffineTransform t = translation(16, 16).concat(turn).concat(translation(-5, -5));
    SDL_Surface* out = frame(32, 32, {32, 32}, [&](SdlRenderer& r) {
        // No texture is set, so the box is filled with the quad's colour alone.
        DrawQuad quad;
        quad.size = {10, 10};
        quad.transform = t;
        quad.color = kBlue;
        r.drawQuad(quad);
    });
    ASSERT_NE(out, nullptr);
    // Half-diagonal 7.07: points 6 away along the axes are inside, the
    // corners of the upright 10×10 box around the centre are not.
    for (auto [x, y] : {std::pair{16, 16}, {10, 16}, {21, 16}, {16, 10}, {16, 21}})
        EXPECT_EQ(pixelAt(out, x, y), kBlue);
    // The diamond holds the points with |dx| + |dy| below 7.07. Measured at pixel centres, these
    // corners give 4.5 + 4.5 = 9, while the outer points checked above give 5.5 + 0.5 = 6.
    for (auto [x, y] : {std::pair{11, 11}, {20, 11}, {11, 20}, {20, 20}})
        EXPECT_EQ(pixelAt(out, x, y), kClear);
}

TEST_F(FrameTest, TintOpacityAndAdditiveBlend) {
    // White times the tint is the tint itself, so the expected values follow from the quad's
    // colour.
    auto white = solidTexture(4, 4, kWhite);
    struct Case {
        const char* name;
        AffineTransform transform;
        Color4B expected;
    };
    // Half-opaque green over opaque black.
    const Case cases[] = {
        {"copy", {1, 0, 0, 1, 0, 0}, {0, 128, 0, 255}},
        {"geometry", {0, 1, -1, 0, 4, 0}, {0, 128, 0, 255}},
    };
    // The quarter turn (x, y) -> (4 - y, x) maps the 4×4 quad onto itself, so both cases must give
    // the same colour with and without a rotation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* out = frame(4, 4, {4, 4},
                                 [&](SdlRenderer& r) {
                                     DrawQuad quad = quadOf(white.get(), {4, 4}, c.transform);
                                     // Over opaque black, green becomes 255 · 128/255 = 128 and
                                     // alpha 128 + 255 · 127/255 = 255. Blending may round either
                                     // way, hence the comparison with a tolerance.
                                     quad.color = {0, 255, 0, 128};
                                     r.drawQuad(quad);
                                 },
                                 {0, 0, 0, 255});
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(near(pixelAt(out, 2, 2), c.expected)) << testing::PrintToString(pixelAt(out, 2, 2));
    }

    SDL_Surface* out = frame(4, 4, {4, 4}, [&](SdlRenderer& r) {
        DrawQuad red;
        red.size = {4, 4};
        red.color = kRed;
        r.drawQuad(red);
        DrawQuad green = quadOf(white.get(), {4, 4}, {});
        green.color = kGreen;
        // Adding keeps the red underneath and gives yellow. Ordinary alpha blending of this opaque
        // green would hide the red.
        green.blend = BlendMode::Additive;
        r.drawQuad(green);
    });
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixelAt(out, 1, 1), (Color4B{255, 255, 0, 255}));
}

TEST_F(FrameTest, TrianglesDrawInDesignSpace) {
    // The long side runs along x + y = 16. Pixel (2, 13) has its centre at design (2.5, 2.5),
    // inside; pixel (13, 2) has it at (13.5, 13.5), outside. Without a texture the second pair of
    // each vertex has no effect on the colour.
    const DrawVertex triangle[3] = {{{0, 0}, {0, 0}, kBlue}, {{16, 0}, {1, 0}, kBlue}, {{0, 16}, {0, 1}, kBlue}};
    SDL_Surface* out =
        frame(16, 16, {16, 16}, [&](SdlRenderer& r) { r.drawTriangles(nullptr, triangle, 3, BlendMode::Alpha); });
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(pixelAt(out, 2, 13), kBlue);  // near the design origin, bottom-left
    EXPECT_EQ(pixelAt(out, 13, 2), kClear); // top-right half stays empty
}

TEST_F(FrameTest, UploadsFollowVersionsAndGoWithTheirTextures) {
    renderer = SdlRenderer::createOffscreen(4, 4);
    ASSERT_NE(renderer, nullptr);
    auto texture = solidTexture(4, 4, kRed);
    // Draws with the same renderer each time, as frame() would start with an empty cache. The
    // texture is captured by reference, so later reassignments are seen.
    auto draw = [&] {
        renderer->beginFrame(kClear);
        renderer->drawQuad(quadOf(texture.get(), {4, 4}, {}));
        renderer->endFrame();
        SDL_FreeSurface(pixels);
        pixels = renderer->readPixels();
        return pixelAt(pixels, 1, 1);
    };
    EXPECT_EQ(draw(), kRed);
    // Same texture, new pixels: the renderer has to notice the change and replace its upload
    // instead of adding a second one, so the count stays at 1.
    texture->setSurface(rendertest::solidSurface(4, 4, kBlue));
    EXPECT_EQ(draw(), kBlue);
    EXPECT_EQ(renderer->cachedTextureCount(), 1u);

    // Drops the last reference. The count is taken right after beginFrame, before anything is
    // drawn, so it is beginFrame that must let go of the dead texture's upload.
    texture = nullptr;
    renderer->beginFrame(kClear);
    EXPECT_EQ(renderer->cachedTextureCount(), 0u);
    renderer->endFrame();

    texture = solidTexture(4, 4, kGreen);
    EXPECT_EQ(draw(), kGreen);
    // Here the texture is still alive but its upload is dropped, and the next draw has to upload
    // it again.
    renderer->resetState();
    EXPECT_EQ(renderer->cachedTextureCount(), 0u);
    EXPECT_EQ(draw(), kGreen);
}

// The picture is what a screen shows: the frame's colours, opaque.
TEST_F(FrameTest, SavePngWritesTheFrameOpaque) {
    rendertest::TempResourceDir dir;
    // Created before the first savePng, so that both failing calls are in the count of 2 at the
    // end; the successful save must add no such line.
    rendertest::CollectingLogSink logs;
    renderer = SdlRenderer::createOffscreen(24, 16);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->savePng(dir.path("early.png"))); // no frame yet

    auto image = fourColourTexture();
    renderer->beginFrame(kClear);
    renderer->drawQuad(quadOf(image.get(), {8, 8}, translation(2, 3)));
    renderer->endFrame();
    ASSERT_TRUE(renderer->savePng(dir.path("shot.png")));
    EXPECT_FALSE(renderer->savePng(dir.path("no-such-dir/shot.png")));

    SDL_Surface* loaded = IMG_Load(dir.path("shot.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader chooses the surface format from the file, while pixelAt needs 32-bit pixels.
    SDL_Surface* reloaded = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    pixels = renderer->readPixels();
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(reloaded->w, 24);
    ASSERT_EQ(reloaded->h, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const Color4B saved = pixelAt(reloaded, x, y);
            const Color4B drawn = pixelAt(pixels, x, y);
            // The frame was cleared with alpha 0, so the read-back pixels can be transparent where
            // the saved ones must be 255. Only the colour channels are taken from the frame.
            ASSERT_EQ(saved, (Color4B{drawn.r, drawn.g, drawn.b, 255})) << "at " << x << "," << y;
        }
    }
    // The image sits at design y 3 to 11 in a frame 16 high, so its top row is 16 - 11 = 5.
    EXPECT_EQ(pixelAt(reloaded, 2, 5), kRed); // upright: the image's top-left is up
    EXPECT_EQ(pixelAt(reloaded, 0, 0), (Color4B{kClear.r, kClear.g, kClear.b, 255}));
    SDL_FreeSurface(reloaded);
    EXPECT_EQ(logs.countContaining("savePng"), 2u);
}

} // namespace

namespace {

// A window of another shape than the view: the whole view shows, centred and
// unstretched, with bars of the clear colour on both sides or above and below.
TEST(WindowRenderer, KeepsTheViewsShapeWithBarsOfTheClearColour) {
    struct Case {
        int windowWidth;
        int windowHeight;
        SDL_Rect picture;
    };
    // The scale is the smaller of the two window-to-view ratios: for 60×40 it is min(2, 1) = 1, so
    // the picture is 30 wide with bars of (60 - 30) / 2 = 15. For 45×60 both ratios are 1.5 and
    // nothing is left over.
    const Case cases[] = {
        {60, 40, {15, 0, 30, 40}}, // wide: bars left and right
        {30, 80, {0, 20, 30, 40}}, // tall: bars above and below
        {45, 60, {0, 0, 45, 60}},  // the view's shape: none
    };
    // SDL picks its video driver when the subsystem starts, so this must come first. The dummy
    // driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        SDL_Window* window = SDL_CreateWindow("letterbox", 0, 0, c.windowWidth, c.windowHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        {
            // The enclosing block destroys the renderer before the window it draws to.
            auto renderer = SdlRenderer::createForWindow(window, Size(30, 40));
            ASSERT_NE(renderer, nullptr);
            RefPtr<Texture2D> white = solidTexture(3, 4, kWhite);
            renderer->beginFrame(kBlue);
            // The quad fills the whole view, so any blue pixel belongs to a bar. The pixels are
            // read with the frame still open, since SDL does not guarantee the back buffer's
            // contents after a present.
            renderer->drawQuad(quadOf(white.get(), {30, 40}, AffineTransform{}));
            // The whole window's pixels, past the picture's viewport.
            SDL_Renderer* sdl = renderer->sdlRenderer();
            // With a null rectangle SDL_RenderReadPixels reads the current viewport, so without
            // this reset the bars would be left out.
            SDL_RenderSetViewport(sdl, nullptr);
            SDL_Surface* pixels =
                SDL_CreateRGBSurfaceWithFormat(0, c.windowWidth, c.windowHeight, 32, SDL_PIXELFORMAT_RGBA32);
            ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch), 0)
                << SDL_GetError();
            for (int y = 0; y < c.windowHeight; ++y) {
                for (int x = 0; x < c.windowWidth; ++x) {
                    const SDL_Point point{x, y};
                    // SDL_PointInRect excludes the right and bottom edges: {15, 0, 30, 40} covers
                    // columns 15 to 44.
                    const Color4B expected = SDL_PointInRect(&point, &c.picture) ? kWhite : kBlue;
                    const Color4B got = pixelAt(pixels, x, y);
                    ASSERT_TRUE(near(got, expected)) << x << "," << y;
                }
            }
            SDL_FreeSurface(pixels);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
