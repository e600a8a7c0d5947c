/*
 * Draws plain coloured sprites into an off-screen picture and checks the resulting pixels, both in
 * the picture's own surface and in PNG files read back from disk. Where a test draws, it goes
 * begin, visit, end, and pixels are read or saved after that. The fixture points the engine's
 * writable path at a temporary directory, so a bare name given to saveToFile ends up in m_dir. The
 * failure tests spoil that directory, or the name in it, and look at the return value, the log and
 * what is left on disk.
 */
#include "engine/effects/RenderTexture.h"

#include "engine/scene/Sprite.h"

#include "EffectsTestSupport.h"
#include "support/TempDirTest.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using engine::Color4B;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Color4B's namespace.
// Without the casts to int the stream would print the byte-sized channels as characters.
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
    // With the anchor at the corner, setPosition names the sprite's lowest left pixel, so the
    // probes can be worked out from position and size alone.
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

Color4B pixelAt(SDL_Surface* surface, int x, int y) {
    // The pitch is in bytes and may include padding, so the row is found on a byte pointer before
    // the cast. This fits only surfaces with 32 bits per pixel, and x and y are not checked.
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
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its directory.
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
    // The probes sit on the first and last pixel of each sprite and just past its edges: red ends
    // at x 13 and y 9, so (14, 2) and (4, 10) must be empty. Design (4, 2) is image row 45; in an
    // upside-down file red would sit in rows 2 to 9 instead.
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
    // Design y 0 is the bottom row, 15 in a picture 16 high; the green square's y 8 is row 7. Red
    // is still there because a plain begin does not clear.
    EXPECT_EQ(pixelAt(pixels, 0, 15), kRed);
    EXPECT_EQ(pixelAt(pixels, 8, 7), kGreen);

    picture->beginWithClear({0, 0, 255, 128});
    picture->end();
    // The surface is asked for again after the new drawing instead of reusing the earlier pointer.
    // Blue must still be 255 beside alpha 128, so the clear colour is not multiplied by its alpha.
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

// Loads a saved PNG as RGBA pixels; null when it isn't one.
SDL_Surface* loadRgba(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    // The file may decode to another layout, such as 24 bits without alpha, while pixelAt reads
    // 32-bit pixels. The caller frees the result.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

TEST_F(RenderTextureTest, AnOpaqueSaveShowsThePictureAsAScreenWould) {
    RefPtr<RenderTexture> picture(RenderTexture::create(16, 16));
    ASSERT_TRUE(picture);
    // Half-transparent red over the left half; the right half never drawn.
    RefPtr<Sprite> red(solidSprite(8, 16, Color4B{255, 0, 0, 128}));
    picture->begin();
    picture->visit(red.get());
    picture->end();
    // Read from the picture rather than written down, so the test holds whatever rounding the
    // blending does.
    const Color4B drawn = pixelAt(picture->texture()->surface(), 2, 2);
    ASSERT_LT(drawn.a, 255) << "the picture itself is translucent there";

    ASSERT_TRUE(picture->saveToFile("kept.png"));
    ASSERT_TRUE(picture->saveToFile("opaque.png", RenderTexture::SavedAlpha::Opaque));
    SDL_Surface* kept = loadRgba(m_dir / "kept.png");
    SDL_Surface* opaque = loadRgba(m_dir / "opaque.png");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(pixelAt(kept, 2, 2), drawn);
    // Opaque saving changes only the alpha: the colour channels stay as drawn, and the untouched
    // half, all zero, turns into solid black.
    EXPECT_EQ(pixelAt(opaque, 2, 2), (Color4B{drawn.r, drawn.g, drawn.b, 255}));
    EXPECT_EQ(pixelAt(kept, 12, 2), kNothing);
    EXPECT_EQ(pixelAt(opaque, 12, 2), (Color4B{0, 0, 0, 255}));
    SDL_FreeSurface(kept);
    SDL_FreeSurface(opaque);
}

// Whatever was planted at the name is replaced by the picture, never
// written through: a link to a file elsewhere, a FIFO (opening it for
// writing would wait for a reader for good), an earlier picture.
TEST_F(RenderTextureTest, SavingReplacesWhatIsAtTheNameAndFollowsNoLink) {
    namespace fs = std::filesystem;
    const fs::path outside = m_dir.string() + "-outside";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
    };
    const Case cases[] = {
        {"a link to a file outside",
         [&](const fs::path& name) {
             std::ofstream(outside) << "keep me";
             fs::create_symlink(outside, name);
         }},
        {"a dangling link", [&](const fs::path& name) { fs::create_symlink(outside, name); }},
        {"a FIFO", [](const fs::path& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
        {"an earlier file", [](const fs::path& name) { std::ofstream(name) << "old"; }},
    };
    RefPtr<RenderTexture> picture(RenderTexture::create(8, 8));
    ASSERT_TRUE(picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path name = m_dir / "Image_Save.png";
        std::error_code ec;
        // Removes a link itself, not its target. The overload with an error code does not throw
        // when there is nothing to remove, as in the first round.
        fs::remove(name, ec);
        fs::remove(outside, ec);
        c.plant(name);
        // Held open for reading, so a write into the FIFO would not block:
        // it would only show up as bytes in the pipe.
        const int fifoReader = fs::is_fifo(fs::symlink_status(name)) ? ::open(name.c_str(), O_RDONLY | O_NONBLOCK) : -1;

        EXPECT_TRUE(picture->saveToFile("Image_Save.png"));

        // symlink_status looks at the name itself; following it would let a surviving link to a
        // regular file pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << "the name holds the picture itself";
        SDL_Surface* saved = loadRgba(name);
        EXPECT_NE(saved, nullptr) << IMG_GetError();
        SDL_FreeSurface(saved);
        // Only the first case creates the outside file. A save written through the dangling link
        // would make it appear here with other text, and if the first case lost it, the else
        // branch fails.
        if (fs::exists(outside)) {
            std::ifstream in(outside);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "keep me");
        } else {
            EXPECT_STRNE(c.what, "a link to a file outside");
        }
        // The open descriptor still reaches the FIFO after its name was replaced. The read gives 0
        // or -1 when the pipe is empty and 1 if a byte was written.
        if (fifoReader >= 0) {
            char byte;
            EXPECT_LE(::read(fifoReader, &byte, 1), 0) << "nothing was written into the FIFO";
            ::close(fifoReader);
        }
        for (const auto& entry : fs::directory_iterator(m_dir))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    std::error_code ec;
    fs::remove(outside, ec);
}

TEST_F(RenderTextureTest, AFailedSaveIsReportedAndLeavesNoTemporary) {
    effectstest::CollectingLogSink logs;
    RefPtr<RenderTexture> picture(RenderTexture::create(8, 8));
    ASSERT_TRUE(picture);
    // A folder in the picture's place: the rename over it fails.
    std::filesystem::create_directory(m_dir / "shot.png");
    EXPECT_FALSE(picture->saveToFile("shot.png"));
    EXPECT_EQ(logs.countContaining("saving"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "shot.png"));
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename(), "shot.png");
}

TEST(RenderTexture, UnusableSizeGivesNull) {
    effectstest::CollectingLogSink logs;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(logs.countContaining("unusable size"), 1u);
}

} // namespace
