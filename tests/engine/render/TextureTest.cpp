#include "engine/render/Texture.h"

#include "engine/render/SdlRenderer.h"
#include "engine/scene/Sprite.h"

#include "RenderTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <fstream>

using engine::Color4B;
using engine::RefPtr;
using engine::Size;
using engine::Texture2D;
using engine::TextureCache;
using rendertest::pixelAt;

namespace {

constexpr Color4B kPngColour{10, 200, 30, 255};

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Surface* png = rendertest::solidSurface(37, 21, kPngColour);
        ASSERT_EQ(IMG_SavePNG(png, dir.path("real.png").c_str()), 0);
        SDL_FreeSurface(png);
        SDL_Surface* jpg = rendertest::solidSurface(19, 11, kPngColour);
        ASSERT_EQ(IMG_SaveJPG(jpg, dir.path("real.jpg").c_str(), 90), 0);
        SDL_FreeSurface(jpg);
        std::ofstream(dir.path("broken.png")) << "not an image";
        std::ofstream(dir.path("sizes.tsv")) << "# name\twidth\theight\n"
                                             << "table.png\t120\t80\r\n"
                                             << "\n"
                                             << "ui/exact.png\t30\t40\n"
                                             << "this line is broken\n";
    }

    rendertest::TempResourceDir dir;
    rendertest::CollectingLogSink logs;
    TextureCache cache;
};

TEST_F(TextureCacheTest, SizeComesFromTheFileTheTableOrTheDefault) {
    ASSERT_TRUE(cache.loadSizeTable("sizes.tsv"));
    EXPECT_EQ(logs.countContaining("sizes.tsv:5: skipped"), 1u);

    struct Case {
        const char* name;
        Size size;
        bool placeholder;
        const char* logLine; // null: nothing logged
    };
    const Case cases[] = {
        {"real.png", {37, 21}, false, nullptr},
        {"real.jpg", {19, 11}, false, nullptr},
        {"table.png", {120, 80}, true, "Missing image \"table.png\": using 120x80"},
        {"images/table.png", {120, 80}, true, "Missing image \"images/table.png\": using 120x80"},
        {"ui/exact.png", {30, 40}, true, "Missing image \"ui/exact.png\": using 30x40"},
        {"exact.png", {64, 64}, true, "Missing image \"exact.png\": using 64x64"},
        {"nowhere.png", {64, 64}, true, "Missing image \"nowhere.png\": using 64x64"},
        {"broken.png", {64, 64}, true, "Unreadable image \"broken.png\": using 64x64"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Texture2D* texture = cache.addImage(c.name);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->size(), c.size);
            EXPECT_EQ(texture->isPlaceholder(), c.placeholder);
            SDL_Surface* surface = texture->surface();
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->w, c.size.width);
            EXPECT_EQ(surface->h, c.size.height);
            EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
        }
        cache.removeAllTextures(); // re-adding a missing file logs nothing new
    }
    for (const Case& c : cases) {
        if (c.logLine) {
            EXPECT_EQ(logs.countContaining(c.logLine), 1u) << c.name;
        }
    }
    EXPECT_EQ(logs.lines.size(), 7u); // the bad table line and one per missing or unreadable file
    EXPECT_EQ(cache.addImage(""), nullptr);
}

// A tiny file or one table line must not make a surface of gigabytes.
TEST_F(TextureCacheTest, SizesAboveTheLargestTextureSideAreRefused) {
    // A PNG signature and an IHDR chunk that claims 65536 x 65536, in 100 bytes.
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\x01\0\0\0\x01\0\0\x08\x06\0\0\0", 13);
    png.resize(100, '\0');
    std::ofstream(dir.path("huge.png"), std::ios::binary) << png;
    std::ofstream(dir.path("big-sizes.tsv")) << "giant.png\t16384\t16384\n"
                                             << "tall.png\t1\t8193\n"
                                             << "edge.png\t8192\t8192\n";
    ASSERT_TRUE(cache.loadSizeTable("big-sizes.tsv"));
    EXPECT_EQ(logs.countContaining("big-sizes.tsv:1: skipped, 16384x16384 is above the largest texture side 8192"), 1u);
    EXPECT_EQ(logs.countContaining("big-sizes.tsv:2: skipped, 1x8193 is above"), 1u);
    EXPECT_EQ(cache.sizeForMissing("giant.png"), TextureCache::defaultSize());
    EXPECT_EQ(cache.sizeForMissing("tall.png"), TextureCache::defaultSize());
    EXPECT_EQ(cache.sizeForMissing("edge.png"), Size(8192, 8192)); // the largest side itself is fine

    Texture2D* huge = cache.addImage("huge.png");
    ASSERT_EQ(huge->size(), TextureCache::defaultSize()); // before its pixels are asked for
    EXPECT_TRUE(huge->isPlaceholder());
    EXPECT_EQ(huge->surface()->w, 64);
    EXPECT_EQ(logs.countContaining("Unreadable image \"huge.png\" (it claims 65536x65536, above the largest texture "
                                   "side 8192): using 64x64"),
              1u);
}

// A GIF's header gives only its picture's size; a frame inside may be far
// larger. Only formats whose header fixes the decoded size are decoded.
TEST_F(TextureCacheTest, AGifIsNeverDecodedWhateverItsHeaderClaims) {
    // 4 x 3 in the header, a frame of 57344 x 4096 inside.
    std::string gif = "GIF89a";
    gif += std::string("\x04\0\x03\0\x80\0\0", 7) + std::string("\0\0\0\xff\xff\xff", 6);
    gif += std::string("\x2c\0\0\0\0\0\xe0\0\x10\0\x02\x02\x44\x01\0\x3b", 16);
    std::ofstream(dir.path("frame.gif"), std::ios::binary) << gif;
    Texture2D* texture = cache.addImage("frame.gif");
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(texture->size(), TextureCache::defaultSize());
    EXPECT_EQ(texture->surface()->w, 64);
    EXPECT_EQ(logs.countContaining("Unreadable image \"frame.gif\""), 1u);
}

// SDL_image's general loaders choose a decoder by content: a file with a
// JPEG header that its JPEG reader turns down, but with "<svg" in it, would
// be drawn by the SVG reader at the size the SVG asks (here 3000 x 3000;
// 60000 x 60000 would be 14 GB). Only the header's own decoder may run.
TEST_F(TextureCacheTest, OnlyTheDecoderOfTheHeadersFormatRuns) {
    // A frame of 257 x 257, then a segment running past the end of the file.
    std::string file = "\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01"
                       "<svg xmlns='http://www.w3.org/2000/svg' width='3000' height='3000'><rect width='9' "
                       "height='9'/></svg>";
    file.resize(300, ' ');
    file[277] = 'x';
    std::ofstream(dir.path("svg.jpg"), std::ios::binary) << file;
    Texture2D* texture = cache.addImage("svg.jpg");
    EXPECT_EQ(texture->size(), Size(257, 257));
    EXPECT_EQ(texture->surface()->w, 257);
    EXPECT_TRUE(texture->isPlaceholder());
    EXPECT_EQ(logs.countContaining("Unreadable image \"svg.jpg\""), 1u);
    EXPECT_EQ(logs.countContaining("3000"), 0u) << "the SVG reader drew it";
}

TEST_F(TextureCacheTest, SizeTableIsFoundInTheResourcesWithoutBeingLoaded) {
    std::ofstream(dir.path("image-sizes.tsv")) << "auto.png\t12\t34\n";
    EXPECT_EQ(cache.sizeForMissing("auto.png"), Size(12, 34));
    EXPECT_EQ(cache.sizeForMissing("other.png"), TextureCache::defaultSize());
}

TEST_F(TextureCacheTest, PixelsOfRealFilesAndPlaceholders) {
    EXPECT_EQ(pixelAt(cache.addImage("real.png")->surface(), 5, 5), kPngColour);

    ASSERT_TRUE(cache.loadSizeTable("sizes.tsv"));
    SDL_Surface* box = cache.addImage("table.png")->surface();
    const Color4B border = pixelAt(box, 0, 0);
    const Color4B fill = pixelAt(box, 3, 3);
    EXPECT_EQ(pixelAt(box, 1, 79), border);
    EXPECT_GT(border.a, fill.a);
    EXPECT_GT(fill.a, 100);
    EXPECT_LT(fill.a, 255); // semi-opaque
    EXPECT_LT(int(border.r) + border.g + border.b, int(fill.r) + fill.g + fill.b);

    int textPixels = 0; // the name is written inside the box
    for (int y = 2; y < 78; ++y)
        for (int x = 2; x < 118; ++x)
            textPixels += !(pixelAt(box, x, y) == fill);
    EXPECT_GT(textPixels, 50);

    // Another name, another colour.
    EXPECT_FALSE(pixelAt(cache.addImage("nowhere.png")->surface(), 3, 3) == fill);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsHeldTexturesAndSpritesKeepTheirsAfterRemoveAll) {
    RefPtr<Texture2D> held(cache.addImage("real.png"));
    Texture2D* unused = cache.addImage("nowhere.png");
    const uint64_t unusedId = unused->id();
    EXPECT_EQ(cache.textureCount(), 2u);

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_FALSE(Texture2D::isLive(unusedId));
    EXPECT_EQ(cache.addImage("real.png"), held.get());

    cache.removeAllTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
    EXPECT_EQ(held->referenceCount(), 1u);
    EXPECT_EQ(pixelAt(held->surface(), 0, 0), kPngColour);
    Texture2D* again = cache.addImage("real.png");
    EXPECT_NE(again, held.get());
    EXPECT_NE(again->id(), held->id());
}

// Freeing the unused ones among many, in any pattern, keeps every held one
// found under its own name, and lets the others be made anew.
TEST_F(TextureCacheTest, FreeingTheUnusedKeepsEachHeldOneUnderItsName) {
    constexpr int kImages = 12;
    auto name = [](int i) { return "image" + std::to_string(i) + ".png"; };
    for (auto held : {std::function<bool(int)>([](int i) { return i % 3 == 0; }),
                      std::function<bool(int)>([](int i) { return i >= kImages - 2; }),
                      std::function<bool(int)>([](int i) { return i < 2 || i == 7; })}) {
        cache.removeAllTextures();
        std::vector<RefPtr<Texture2D>> holds;
        std::vector<uint64_t> ids;
        for (int i = 0; i < kImages; ++i) {
            Texture2D* texture = cache.addImage(name(i));
            ids.push_back(texture->id());
            if (held(i)) holds.emplace_back(texture);
        }
        cache.removeUnusedTextures();
        EXPECT_EQ(cache.textureCount(), holds.size());
        cache.removeUnusedTextures(); // nothing more to free
        EXPECT_EQ(cache.textureCount(), holds.size());
        for (int i = 0; i < kImages; ++i) {
            SCOPED_TRACE(name(i));
            EXPECT_EQ(Texture2D::isLive(ids[static_cast<std::size_t>(i)]), held(i));
            Texture2D* again = cache.addImage(name(i));
            EXPECT_EQ(again->fileName(), name(i));
            EXPECT_EQ(again->id() == ids[static_cast<std::size_t>(i)], held(i));
        }
        EXPECT_EQ(cache.textureCount(), static_cast<std::size_t>(kImages));
    }
}

TEST_F(TextureCacheTest, SpritesFramesAndAnimationsKeepTheirTexturesAndSpritesStillDraw) {
    TextureCache& shared = TextureCache::shared(); // the one sprites load through
    shared.removeAllTextures();
    RefPtr<engine::Sprite> sprite(engine::Sprite::create("real.png"));
    RefPtr<engine::SpriteFrame> frame(engine::SpriteFrame::createWithFile("framed.png"));
    RefPtr<engine::Animation> animation(engine::Animation::create(0.1f));
    animation->addFrameWithFileName("real.jpg"); // held only through the animation's frame
    shared.addImage("loose.png");
    engine::AutoreleasePool::current().drain();
    ASSERT_TRUE(sprite && frame);
    EXPECT_EQ(shared.textureCount(), 4u);

    shared.removeUnusedTextures();
    EXPECT_EQ(shared.textureCount(), 3u);
    EXPECT_EQ(shared.addImage("real.png"), sprite->texture());
    EXPECT_EQ(shared.addImage("framed.png"), frame->texture());
    EXPECT_EQ(shared.addImage("real.jpg"), animation->frames().front()->texture());

    shared.removeAllTextures();
    EXPECT_EQ(shared.textureCount(), 0u);
    auto renderer = engine::SdlRenderer::createOffscreen(64, 64);
    ASSERT_NE(renderer, nullptr);
    sprite->setAnchorPoint({0, 0});
    renderer->beginFrame({0, 0, 0, 0});
    sprite->visit(*renderer, engine::AffineTransform::identity());
    renderer->endFrame();
    SDL_Surface* pixels = renderer->readPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixelAt(pixels, 36, 63), kPngColour); // the image's far corner, rows from the top
    EXPECT_EQ(pixelAt(pixels, 37, 63).a, 0);
    SDL_FreeSurface(pixels);
}

// An image is kept once: after the renderer has its copy the decoded pixels
// go, and come back for whoever asks (another renderer). Pixels that exist
// nowhere else stay.
TEST_F(TextureCacheTest, AnImagesPixelsAreFreedOnceARendererHoldsItsCopy) {
    ASSERT_TRUE(cache.loadSizeTable("sizes.tsv"));
    auto drawOnce = [](engine::SdlRenderer& renderer, Texture2D* texture) {
        engine::DrawQuad quad;
        quad.texture = texture;
        quad.size = texture->size();
        renderer.beginFrame({0, 0, 0, 0});
        renderer.drawQuad(quad);
        renderer.endFrame();
    };
    auto first = engine::SdlRenderer::createOffscreen(128, 128);
    auto second = engine::SdlRenderer::createOffscreen(128, 128);
    ASSERT_TRUE(first && second);

    for (const char* name : {"real.png", "table.png"}) {
        SCOPED_TRACE(name);
        Texture2D* image = cache.addImage(name);
        drawOnce(*first, image);
        EXPECT_FALSE(image->holdsDecodedPixels());
        drawOnce(*first, image); // still uploaded: nothing decoded again
        EXPECT_FALSE(image->holdsDecodedPixels());
        drawOnce(*second, image);
        EXPECT_FALSE(image->holdsDecodedPixels());
    }
    // The second renderer's copy, made from the pixels loaded again, draws
    // the same box as the first one's.
    SDL_Surface* firstFrame = first->readPixels();
    SDL_Surface* secondFrame = second->readPixels();
    ASSERT_TRUE(firstFrame && secondFrame);
    for (int y = 48; y < 128; y += 7)
        for (int x = 0; x < 120; x += 7)
            ASSERT_EQ(pixelAt(firstFrame, x, y), pixelAt(secondFrame, x, y)) << x << "," << y;
    SDL_FreeSurface(firstFrame);
    SDL_FreeSurface(secondFrame);

    RefPtr<Texture2D> made = Texture2D::fromSurface(rendertest::solidSurface(8, 8, kPngColour), "made");
    Texture2D* replaced = cache.addImage("nowhere.png");
    replaced->setSurface(rendertest::solidSurface(8, 8, kPngColour));
    for (Texture2D* kept : {made.get(), replaced}) {
        drawOnce(*first, kept);
        EXPECT_TRUE(kept->holdsDecodedPixels()) << kept->fileName();
        EXPECT_EQ(pixelAt(kept->surface(), 1, 1), kPngColour);
    }
}

TEST(Texture2D, FromSurfaceAndNewPixelsChangeTheVersion) {
    RefPtr<Texture2D> a = Texture2D::fromSurface(rendertest::solidSurface(3, 4, {1, 2, 3, 4}), "a");
    RefPtr<Texture2D> b = Texture2D::fromSurface(rendertest::solidSurface(3, 4, {1, 2, 3, 4}), "b");
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->size(), Size(3, 4));
    const uint64_t version = a->version();
    a->setSurface(rendertest::solidSurface(5, 6, {9, 9, 9, 9}));
    EXPECT_NE(a->version(), version);
    EXPECT_EQ(a->size(), Size(5, 6));
    EXPECT_EQ(pixelAt(a->surface(), 4, 5), (Color4B{9, 9, 9, 9}));
}

} // namespace
