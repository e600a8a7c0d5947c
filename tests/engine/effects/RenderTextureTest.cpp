#include "engine/effects/RenderTexture.h"

#include "engine/scene/Sprite.h"

#include "EffectsTestSupport.h"
#include "support/TempDirTest.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

using engine::Color4B;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;

namespace engine {
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
} // namespace engine

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kNothing{0, 0, 0, 0};

// A solid sprite anchored at its bottom-left corner.
Sprite* solidSprite(int width, int height, Color4B colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    RefPtr<Texture2D> texture = Texture2D::fromSurface(surface, "solid");
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

Color4B pixelAt(SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Color4B c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

class RenderTextureTest : public effectstest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_dir = m_temp.path();
        ASSERT_FALSE(m_dir.empty());
        ASSERT_TRUE(engine::FileUtils::shared().setWritablePath(m_dir.string()));
    }
    const runner::TempDir m_temp{"grubble-rt"};
    std::filesystem::path m_dir;
};

TEST_F(RenderTextureTest, SavedPngHoldsTheDrawnPixelsUpright) {
    RefPtr<RenderTexture> picture(RenderTexture::create(64, 48));
    ASSERT_TRUE(picture);
    // Red low on the left, drawn on its own; green high on the right, as a
    // child of a node that is in no scene, placed through its parent.
    RefPtr<Sprite> red(solidSprite(10, 8, kRed));
    red->setPosition(4, 2);
    RefPtr<engine::Node> holder(engine::Node::create());
    holder->setPosition(30, 20);
    Sprite* green = solidSprite(6, 6, kGreen);
    green->setPosition(20, 20); // at (50, 40) in the picture
    holder->addChild(green);

    picture->begin();
    picture->visit(red.get());
    picture->visit(green);
    picture->end();
    ASSERT_TRUE(picture->saveToFile("shot.png"));

    SDL_Surface* saved = IMG_Load((m_dir / "shot.png").c_str());
    ASSERT_NE(saved, nullptr) << IMG_GetError();
    ASSERT_EQ(saved->w, 64);
    ASSERT_EQ(saved->h, 48);
    // Image rows run from the top: design y maps to row (47 - y).
    const struct {
        int x, y;
        Color4B expected;
    } probes[] = {
        {4, 2, kRed},     {13, 9, kRed},    {14, 2, kNothing},  {4, 10, kNothing},
        {50, 40, kGreen}, {55, 45, kGreen}, {49, 40, kNothing}, {30, 25, kNothing},
    };
    for (const auto& p : probes)
        EXPECT_EQ(pixelAt(saved, p.x, 47 - p.y), p.expected) << "at design (" << p.x << ", " << p.y << ")";
    SDL_FreeSurface(saved);
}

TEST_F(RenderTextureTest, BeginKeepsThePictureAndBeginWithClearStartsOver) {
    RefPtr<RenderTexture> picture(RenderTexture::create(16, 16));
    ASSERT_TRUE(picture);
    RefPtr<Sprite> red(solidSprite(4, 4, kRed));
    RefPtr<Sprite> green(solidSprite(4, 4, kGreen));
    green->setPosition(8, 8);
    picture->begin();
    picture->visit(red.get());
    picture->end();
    picture->begin();
    picture->visit(green.get());
    picture->end();
    SDL_Surface* pixels = picture->texture()->surface();
    EXPECT_EQ(pixelAt(pixels, 0, 15), kRed);
    EXPECT_EQ(pixelAt(pixels, 8, 7), kGreen);

    picture->beginWithClear({0, 0, 255, 128});
    picture->end();
    pixels = picture->texture()->surface();
    EXPECT_EQ(pixelAt(pixels, 0, 15), (Color4B{0, 0, 255, 128}));
}

TEST_F(RenderTextureTest, SavingIntoAnUnwritableDirectoryFails) {
    effectstest::CollectingLogSink logs;
    RefPtr<RenderTexture> picture(RenderTexture::create(8, 8));
    ASSERT_TRUE(picture);
    std::filesystem::remove_all(m_dir); // the writable directory went away
    EXPECT_FALSE(picture->saveToFile("shot.png"));
    EXPECT_EQ(logs.countContaining("saving"), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "shot.png"));
}

TEST(RenderTexture, UnusableSizeGivesNull) {
    effectstest::CollectingLogSink logs;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(logs.countContaining("unusable size"), 1u);
}

} // namespace
