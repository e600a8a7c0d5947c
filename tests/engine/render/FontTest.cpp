/*
 * Checks how fonts are found and how text becomes a surface, using the fallback font so that no
 * game resource is needed. The cache cases look fonts up by name and compare pointers, which tells
 * a font that was found from the fallback. The text cases render a block, inspect its size and
 * pixels, and require measureText() to give exactly the rendered size. The font cache is shared by
 * the whole process, so fonts stay loaded from one case to the next, while each rendered surface
 * belongs to the case and is freed there.
 */
#include "engine/render/Font.h"

#include "RenderTestSupport.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

using engine::Color4B;
using engine::FontCache;
using engine::Size;
using engine::TextAlignment;
using rendertest::pixelAt;

namespace {

// A missing name yields the very font that fallbackFont() returns for that size. The gap is logged
// once per name, not per request: asking again at 20 or at another size adds no line.
TEST(FontCache, MissingFontFallsBackWithOneLogLine) {
    static int run = 0; // the cache lives for the process: a new name per run
    const std::string name = "NoSuchFont" + std::to_string(++run);
    rendertest::CollectingLogSink logs;
    FontCache& fonts = FontCache::shared();
    TTF_Font* first = fonts.font(name, 20);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fonts.font(name, 20), first);
    EXPECT_NE(fonts.font(name, 30), nullptr);
    EXPECT_EQ(fonts.fallbackFont(20), first);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.countContaining("Missing font \"" + name + "\""), 1u);
}

// Both copies hold the same font data as the fallback, so only the pointers can show that a file
// was really found. The names cover the fonts folder and the resource root, each with and without
// the extension.
TEST(FontCache, FindsFontsInTheResources) {
    rendertest::TempResourceDir dir;
    rendertest::CollectingLogSink logs;
    std::filesystem::create_directories(dir.path("fonts"));
    std::filesystem::copy_file(FontCache::fallbackFontPath(), dir.path("fonts/Chunky.ttf"));
    std::filesystem::copy_file(FontCache::fallbackFontPath(), dir.path("Loose.ttf"));
    TTF_Font* fallback = FontCache::shared().fallbackFont(18);
    for (const char* name : {"Chunky", "Chunky.ttf", "Loose", "Loose.ttf"}) {
        TTF_Font* font = FontCache::shared().font(name, 18);
        EXPECT_NE(font, nullptr) << name;
        EXPECT_NE(font, fallback) << name;
    }
    EXPECT_TRUE(logs.lines.empty());
}

class TextSurfaceTest : public ::testing::Test {
protected:
    // Owned by the cache, so no case closes it. It is fetched while the fixture is constructed,
    // where no assertion can stop the case, so the cases check it themselves.
    TTF_Font* font = FontCache::shared().fallbackFont(16);
};

TEST_F(TextSurfaceTest, EmptyTextIsOneTransparentLine) {
    ASSERT_NE(font, nullptr);
    SDL_Surface* surface = engine::renderTextSurface(font, "", 0, TextAlignment::Left, {255, 255, 255, 255});
    ASSERT_NE(surface, nullptr);
    // One pixel wide rather than none, which still gives a real surface with the height of a line.
    EXPECT_EQ(surface->w, 1);
    EXPECT_EQ(surface->h, TTF_FontHeight(font));
    EXPECT_EQ(pixelAt(surface, 0, 0).a, 0);
    SDL_FreeSurface(surface);
    EXPECT_EQ(engine::measureText(font, ""), Size(1, static_cast<float>(TTF_FontHeight(font))));
}

TEST_F(TextSurfaceTest, WrapsToTheWidthAndMeasuresWhatItRenders) {
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* text;
        float maxWidth;
        // The exact number of lines when nothing wraps or only one line is expected, otherwise the
        // least number: where a line breaks depends on the font's widths.
        int lines;
    };
    // A width of 0 means no wrapping. A carriage return with a line feed counts as one break, a
    // break at the end opens an empty second line, and a single word wider than the limit is
    // split.
    const Case cases[] = {
        {"One line", 0, 1},
        {"Two\nlines", 0, 2},
        {"Windows\r\nbreak", 0, 2},
        {"Trailing break\n", 0, 2},
        {"Several words that cannot fit on one line of a hundred pixels", 100, 3},
        {"Short", 300, 1},            // narrower than the wrap width
        {"Short\nand short", 300, 2}, // lines narrower than the wrap width
        {"Unbreakablewordfarwiderthanthewidth", 60, 3},
    };
    const int lineSkip = TTF_FontLineSkip(font);
    const int fontHeight = TTF_FontHeight(font);
    for (const Case& c : cases) {
        // Set in the first round of the loop below, so Left has to stay first in the list: the
        // other alignments are compared with its width.
        int leftWidth = 0;
        for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
            SCOPED_TRACE(std::string(c.text) + " alignment " + std::to_string(static_cast<int>(alignment)));
            SDL_Surface* surface = engine::renderTextSurface(font, c.text, c.maxWidth, alignment, {0, 0, 0, 255});
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
            if (c.maxWidth > 0) {
                EXPECT_LE(surface->w, c.maxWidth);
            }
            if (c.maxWidth == 0 || c.lines == 1) {
                // The last line adds its full height and each line before it one line skip. With a
                // skip of 20 and a height of 18, three lines would give 2 * 20 + 18 = 58.
                EXPECT_EQ(surface->h, (c.lines - 1) * lineSkip + fontHeight);
            } else {
                EXPECT_GE(surface->h, (c.lines - 1) * lineSkip + fontHeight);
            }
            // As wide as the widest line whatever the alignment, never padded
            // out to the wrap width.
            if (alignment == TextAlignment::Left) leftWidth = surface->w;
            EXPECT_EQ(surface->w, leftWidth);
            if (c.maxWidth >= 300) {
                EXPECT_LT(surface->w, c.maxWidth);
            }
            EXPECT_EQ(engine::measureText(font, c.text, c.maxWidth),
                      Size(static_cast<float>(surface->w), static_cast<float>(surface->h)));
            SDL_FreeSurface(surface);
        }
    }
}

// A text measured again is measured for its font and width, as rendered.
TEST_F(TextSurfaceTest, MeasuresTheSameTextAgainByFontAndWidth) {
    TTF_Font* larger = FontCache::shared().fallbackFont(32);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(larger, nullptr);
    auto rendered = [](TTF_Font* f, const std::string& text, float width) {
        SDL_Surface* surface = engine::renderTextSurface(f, text, width, TextAlignment::Left, {0, 0, 0, 255});
        const Size size(static_cast<float>(surface->w), static_cast<float>(surface->h));
        SDL_FreeSurface(surface);
        return size;
    };
    const std::string text = "Several words that cannot fit on one line";
    // The second round asks for the same measurements again. Between them the width, the font and
    // the text change one at a time, so a remembered size that ignored one of these would come
    // back for the wrong request.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(engine::measureText(font, text, 0), rendered(font, text, 0));
        EXPECT_EQ(engine::measureText(font, text, 100), rendered(font, text, 100));
        EXPECT_EQ(engine::measureText(larger, text, 100), rendered(larger, text, 100));
        EXPECT_EQ(engine::measureText(larger, text + "!", 100), rendered(larger, text + "!", 100));
    }
}

// SDL_ttf draws an underscore or a descender below the font's declared
// height at some sizes (DejaVu Sans 12 pt: height 14, 15 rows rendered). The
// block keeps every row a line renders, and measures what it renders.
TEST(TextBlock, KeepsTheRowsGlyphsRenderBelowTheFontHeight) {
    auto inkInRow = [](SDL_Surface* s, int y) {
        int ink = 0;
        for (int x = 0; x < s->w; ++x)
            ink += pixelAt(s, x, y).a > 0 ? 1 : 0;
        return ink;
    };
    // Counts the samples that really are taller than the font's height. Without one the checks
    // below would pass even if the extra rows were cut off.
    int taller = 0;
    for (int size : {11, 12, 24, 36}) {
        TTF_Font* font = FontCache::shared().fallbackFont(static_cast<float>(size));
        ASSERT_NE(font, nullptr);
        for (const char* lastLine : {"snake_case", "jumping"}) {
            SCOPED_TRACE(std::to_string(size) + " pt, " + lastLine);
            SDL_Surface* alone = TTF_RenderUTF8_Blended(font, lastLine, {0, 0, 0, 255});
            ASSERT_NE(alone, nullptr);
            // Converted to the format renderTextSurface() produces, so the pixels of both surfaces
            // are read alike.
            SDL_Surface* lone = SDL_ConvertSurfaceFormat(alone, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(alone);
            if (lone->h > TTF_FontHeight(font)) ++taller;
            const int bottomInk = inkInRow(lone, lone->h - 1);
            for (const std::string& text : {std::string(lastLine), std::string("Top line\n") + lastLine}) {
                // Where the last line starts: at the top when it is alone, one line skip down when
                // another line is above it.
                const int top = text.find('\n') == std::string::npos ? 0 : TTF_FontLineSkip(font);
                SDL_Surface* block = engine::renderTextSurface(font, text, 0, TextAlignment::Left, {0, 0, 0, 255});
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(block->h, top + lone->h) << text;
                // The height alone could be right with an empty bottom row. Equal ink shows that
                // the glyphs' lowest row was kept.
                EXPECT_EQ(inkInRow(block, block->h - 1), bottomInk) << text;
                EXPECT_EQ(engine::measureText(font, text),
                          Size(static_cast<float>(block->w), static_cast<float>(block->h)));
                SDL_FreeSurface(block);
            }
            SDL_FreeSurface(lone);
        }
    }
    EXPECT_GT(taller, 0) << "no size renders below the font height: the case is not covered";
}

TEST_F(TextSurfaceTest, ShortLineFollowsTheAlignment) {
    ASSERT_NE(font, nullptr);
    // Leftmost ink column of the short second line, as a fraction of the width.
    auto inkStart = [&](TextAlignment alignment) {
        // The wide first line sets the block's width, which leaves the narrow "i" room to move.
        SDL_Surface* s = engine::renderTextSurface(font, "WWWWWWWWWW\ni", 0, alignment, {0, 0, 0, 255});
        // Stays at the full width if no ink is found, which gives a fraction of 1.
        int first = s->w;
        // Starts a little below the middle to skip the first line's ink. The alpha limit of 128
        // ignores the faint edges of smoothed glyphs.
        for (int y = s->h / 2 + 2; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (pixelAt(s, x, y).a > 128) first = std::min(first, x);
        float fraction = static_cast<float>(first) / static_cast<float>(s->w);
        SDL_FreeSurface(s);
        return fraction;
    };
    EXPECT_LT(inkStart(TextAlignment::Left), 0.2f);
    EXPECT_GT(inkStart(TextAlignment::Center), 0.35f);
    EXPECT_LT(inkStart(TextAlignment::Center), 0.65f);
    EXPECT_GT(inkStart(TextAlignment::Right), 0.8f);
}

} // namespace
