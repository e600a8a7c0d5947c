// The blitter against SDL's software renderer: the same calls on the same
// pixels must give the same picture, rounding included.
#include "engine/render/PixelBlit.h"

#include "engine/base/Random.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using engine::Color4B;
using engine::PixelBlend;
using engine::PixelBlitter;
using engine::PixelBuffer;
using engine::PixelRect;

namespace {

// Small enough to compare every pixel, and unequal in width and height so that swapped axes show
// up.
constexpr int kTargetWidth = 64;
constexpr int kTargetHeight = 48;

// Pixels with every alpha the blitters treat apart (clear, opaque) and many between.
std::vector<uint32_t> noisyPixels(engine::RandomSource& random, int count) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(count));
    for (uint32_t& p : pixels) {
        // Draws two numbers per pixel, one for the value and one for the choice. About one pixel
        // in eight becomes clear and one in eight opaque. A clear pixel keeps its random colour,
        // so a copy that should carry it over, or a blend that should ignore it, is noticed.
        p = random.next();
        const uint32_t pick = random.next() % 8;
        if (pick == 0) p &= 0x00ffffff;
        if (pick == 1) p |= 0xff000000;
    }
    return pixels;
}

// Gives SDL's mode for each of the blitter's, so that both sides of a comparison draw with the
// same rule.
SDL_BlendMode sdlBlend(PixelBlend blend) {
    switch (blend) {
    case PixelBlend::Replace:
        return SDL_BLENDMODE_NONE;
    case PixelBlend::Alpha:
        return SDL_BLENDMODE_BLEND;
    case PixelBlend::Additive:
        return SDL_BLENDMODE_ADD;
    }
    // Reached only by a value outside the cases above.
    return SDL_BLENDMODE_BLEND;
}

// One draw both ways over the same starting target; returns how many
// channels differ and by how much at most.
struct Difference {
    // Counts 8-bit channels, not pixels: one wrong pixel can add up to four.
    int channels = 0;
    int most = 0;
    std::string first;
};

// A surface of the target's size, filled with the starting pixels, and a software renderer that
// draws straight into it. It owns both. Draws are queued by SDL, so the renderer has to be flushed
// before at() is used.
class SdlSoftwareTarget {
public:
    explicit SdlSoftwareTarget(const std::vector<uint32_t>& pixels) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kTargetWidth, kTargetHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // Copied row by row because a surface's pitch, its row length in bytes, may be larger than
        // the 64 * 4 = 256 bytes of pixels.
        for (int y = 0; y < kTargetHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(m_surface->pixels) + y * m_surface->pitch, &pixels[y * kTargetWidth],
                        kTargetWidth * 4);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    }
    ~SdlSoftwareTarget() {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    SDL_Renderer* renderer() const { return m_renderer; }
    uint32_t at(int x, int y) const {
        // The pitch counts bytes, so the row is found with a byte pointer and only then read as
        // pixels.
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) +
                                                 y * m_surface->pitch)[x];
    }

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

// Compares the two pictures channel by channel. For 0xff804020 and 0xff7e4020 it counts one
// channel, 0x80 against 0x7e, with a largest difference of 2.
Difference compare(const SdlSoftwareTarget& sdl, const std::vector<uint32_t>& ours) {
    Difference d;
    for (int y = 0; y < kTargetHeight; ++y)
        for (int x = 0; x < kTargetWidth; ++x) {
            const uint32_t a = sdl.at(x, y);
            const uint32_t b = ours[static_cast<std::size_t>(y * kTargetWidth + x)];
            for (int shift = 0; shift < 32; shift += 8) {
                const int delta =
                    std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
                if (delta == 0) continue;
                // The count is raised here as well as tested, so the text is written only for the
                // first difference, in row order, and holds both whole pixels.
                if (d.channels++ == 0) {
                    char text[128];
                    std::snprintf(text, sizeof text, "(%d,%d) SDL %08x ours %08x", x, y, a, b);
                    d.first = text;
                }
                d.most = std::max(d.most, delta);
            }
        }
    return d;
}

// One copy: a part of the source image, the target rectangle it fills, the tint and fade, and the
// blend. Unequal sizes mean scaling. A rectangle may leave its picture: a target at (55, 40) shows
// only 9 columns and 8 rows of the 64 x 48, and a source from (5, 4) has just 15 x 12 image pixels
// to give.
struct CopyCase {
    const char* name;
    PixelRect source;
    PixelRect target;
    Color4B modulation;
    PixelBlend blend;
    // Off by default, so the rows that don't mirror can leave both flags out.
    bool flipX = false;
    bool flipY = false;
};

// Source images are 20 x 16.
const CopyCase kCopies[] = {
    {"blend, untinted", {0, 0, 20, 16}, {10, 9, 20, 16}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"blend, tinted", {0, 0, 20, 16}, {10, 9, 20, 16}, {200, 90, 255, 255}, PixelBlend::Alpha},
    {"blend, faded", {0, 0, 20, 16}, {10, 9, 20, 16}, {255, 255, 255, 120}, PixelBlend::Alpha},
    {"blend, tinted and faded", {2, 3, 15, 11}, {7, 5, 15, 11}, {30, 240, 100, 77}, PixelBlend::Alpha},
    {"additive", {0, 0, 20, 16}, {10, 9, 20, 16}, {255, 255, 255, 255}, PixelBlend::Additive},
    {"additive, tinted and faded", {0, 0, 20, 16}, {10, 9, 20, 16}, {255, 128, 64, 200}, PixelBlend::Additive},
    {"replace", {0, 0, 20, 16}, {10, 9, 20, 16}, {255, 255, 255, 255}, PixelBlend::Replace},
    {"blend, over the left and top edges", {0, 0, 20, 16}, {-7, -5, 20, 16}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"blend, over the right and bottom edges",
     {0, 0, 20, 16},
     {55, 40, 20, 16},
     {255, 255, 255, 255},
     PixelBlend::Alpha},
    {"blend, source past the image", {5, 4, 30, 30}, {3, 2, 30, 30}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"scaled up, blend", {0, 0, 20, 16}, {3, 4, 47, 37}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"scaled down, blend", {0, 0, 20, 16}, {3, 4, 13, 7}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"scaled, tinted and faded", {1, 2, 17, 13}, {5, 1, 40, 29}, {120, 220, 180, 140}, PixelBlend::Alpha},
    {"scaled, additive", {0, 0, 20, 16}, {3, 4, 31, 23}, {255, 255, 255, 210}, PixelBlend::Additive},
    {"scaled, replace", {0, 0, 20, 16}, {3, 4, 31, 23}, {255, 255, 255, 255}, PixelBlend::Replace},
    {"scaled one way only", {0, 0, 20, 16}, {3, 4, 20, 33}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"scaled, over the left edge", {0, 0, 20, 16}, {-13, 4, 41, 29}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"scaled, over the bottom right corner", {0, 0, 20, 16}, {40, 30, 37, 27}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"scaled, tinted, over the top edge", {0, 0, 20, 16}, {4, -9, 33, 25}, {90, 255, 10, 180}, PixelBlend::Alpha},
    {"scaled, additive, over every edge", {0, 0, 20, 16}, {-5, -6, 80, 60}, {255, 255, 255, 255}, PixelBlend::Additive},
    {"wholly off the target", {0, 0, 20, 16}, {70, 10, 20, 16}, {255, 255, 255, 255}, PixelBlend::Alpha},
    {"mirrored", {0, 0, 20, 16}, {10, 9, 20, 16}, {255, 255, 255, 255}, PixelBlend::Alpha, true, false},
    {"upside down", {0, 0, 20, 16}, {10, 9, 20, 16}, {255, 255, 255, 255}, PixelBlend::Alpha, false, true},
    {"mirrored both ways, tinted",
     {0, 0, 20, 16},
     {10, 9, 20, 16},
     {100, 200, 255, 150},
     PixelBlend::Alpha,
     true,
     true},
    {"mirrored part, scaled", {3, 2, 11, 9}, {5, 6, 37, 23}, {255, 255, 255, 255}, PixelBlend::Alpha, true, false},
    {"upside down, scaled, additive",
     {0, 0, 20, 16},
     {5, 6, 29, 41},
     {255, 255, 255, 255},
     PixelBlend::Additive,
     false,
     true},
    {"mirrored, scaled, over the left edge",
     {0, 0, 20, 16},
     {-9, 6, 37, 23},
     {255, 255, 255, 255},
     PixelBlend::Alpha,
     true,
     false},
    {"mirrored, over the bottom edge",
     {0, 0, 20, 16},
     {10, 40, 20, 16},
     {255, 255, 255, 255},
     PixelBlend::Alpha,
     true,
     false},
};

// Draws each row of the table once with SDL and once with the blitter, from the same image over
// the same start. The fixed seed gives the same noise in each run, so a failing row can be
// repeated as long as the rows before it stay the same.
TEST(PixelBlitTest, CopiesGiveSdlsPixels) {
    engine::SeededRandomSource random(20270104);
    // One blitter serves all rows, so anything it kept from an earlier row would spoil a later
    // picture.
    PixelBlitter blitter;
    for (const CopyCase& c : kCopies) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> image = noisyPixels(random, 20 * 16);
        const std::vector<uint32_t> start = noisyPixels(random, kTargetWidth * kTargetHeight);

        SdlSoftwareTarget sdl(start);
        SDL_Texture* texture =
            SDL_CreateTexture(sdl.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 20, 16);
        ASSERT_NE(texture, nullptr);
        // SDL takes the row length in bytes: 20 pixels of 4 bytes.
        SDL_UpdateTexture(texture, nullptr, image.data(), 20 * 4);
        SDL_SetTextureColorMod(texture, c.modulation.r, c.modulation.g, c.modulation.b);
        SDL_SetTextureAlphaMod(texture, c.modulation.a);
        SDL_SetTextureBlendMode(texture, sdlBlend(c.blend));
        const SDL_Rect src{c.source.x, c.source.y, c.source.w, c.source.h};
        const SDL_Rect dst{c.target.x, c.target.y, c.target.w, c.target.h};
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        // Flipped rows need SDL_RenderCopyEx, used here with no rotation. The others go through
        // the plain copy.
        if (flip)
            SDL_RenderCopyEx(sdl.renderer(), texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else
            SDL_RenderCopy(sdl.renderer(), texture, &src, &dst);
        // Carries out the queued copy. Without it the surface could still hold only the starting
        // pixels when it is compared.
        SDL_RenderFlush(sdl.renderer());
        SDL_DestroyTexture(texture);

        std::vector<uint32_t> ours = start;
        // The last number is the row length in pixels, unlike SDL's pitch in bytes. The blitter
        // draws straight into the vector, so no copy back is needed.
        PixelBuffer target{ours.data(), kTargetWidth, kTargetHeight, kTargetWidth};
        const PixelBuffer source{image.data(), 20, 16, 20};
        blitter.copy(target, source, c.source, c.target, c.modulation, c.blend, c.flipX, c.flipY);

        const Difference d = compare(sdl, ours);
        // No tolerance: a channel that is off by one through a different rounding fails the row.
        // The check doesn't stop the loop, so one run shows all failing rows.
        EXPECT_EQ(d.channels, 0) << "at most " << d.most << " apart, first " << d.first;
    }
}

// One filled rectangle. The colour's alpha is part of the blend, as in SDL's draw colour.
struct FillCase {
    const char* name;
    PixelRect rect;
    Color4B colour;
    PixelBlend blend;
};

// The row over the edges starts at (-10, -10) with 100 x 30, so it covers the full width but only
// the top 20 rows.
const FillCase kFills[] = {
    {"blend", {3, 4, 30, 20}, {200, 40, 90, 170}, PixelBlend::Alpha},
    {"blend, opaque", {3, 4, 30, 20}, {200, 40, 90, 255}, PixelBlend::Alpha},
    {"blend, over the edges", {-10, -10, 100, 30}, {0, 0, 0, 128}, PixelBlend::Alpha},
    {"additive", {3, 4, 30, 20}, {250, 140, 9, 200}, PixelBlend::Additive},
    {"replace", {3, 4, 30, 20}, {20, 40, 60, 80}, PixelBlend::Replace},
};

// Works like the copy case, with a plain colour in place of an image. Each row starts from new
// noise, so the result depends on blending with many different alphas underneath.
TEST(PixelBlitTest, FillsGiveSdlsPixels) {
    engine::SeededRandomSource random(7);
    PixelBlitter blitter;
    for (const FillCase& c : kFills) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> start = noisyPixels(random, kTargetWidth * kTargetHeight);
        SdlSoftwareTarget sdl(start);
        // A fill takes its blend mode and colour from the renderer's state, not from a texture, so
        // both are set before the draw.
        SDL_SetRenderDrawBlendMode(sdl.renderer(), sdlBlend(c.blend));
        SDL_SetRenderDrawColor(sdl.renderer(), c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        // The whole numbers convert to float exactly, so SDL fills the same rectangle as the
        // blitter.
        const SDL_FRect rect{static_cast<float>(c.rect.x), static_cast<float>(c.rect.y), static_cast<float>(c.rect.w),
                             static_cast<float>(c.rect.h)};
        SDL_RenderFillRectF(sdl.renderer(), &rect);
        SDL_RenderFlush(sdl.renderer());

        std::vector<uint32_t> ours = start;
        PixelBuffer target{ours.data(), kTargetWidth, kTargetHeight, kTargetWidth};
        blitter.fill(target, c.rect, c.colour, c.blend);

        const Difference d = compare(sdl, ours);
        EXPECT_EQ(d.channels, 0) << "at most " << d.most << " apart, first " << d.first;
    }
}

} // namespace

namespace {

// Gives one of 10001 evenly spaced values, both ends included. For -20 to 84 a remainder of 5000
// gives -20 + 104 * 0.5 = 32.
float between(engine::RandomSource& random, float low, float high) {
    return low + (high - low) * static_cast<float>(random.next() % 10001) / 10000.0f;
}

// Turned and stretched triangles, some over the target's edges, with the
// whole image or part of it, tinted or not, blended or added.
TEST(PixelBlitTest, TrianglesGiveSdlsPixels) {
    engine::SeededRandomSource random(1310);
    PixelBlitter blitter;
    // Counts the rounds in which the blitter changed at least one pixel, since a triangle wholly
    // off the target agrees with SDL without proving much.
    int drawn = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("triangle " + std::to_string(round));
        std::vector<uint32_t> image = noisyPixels(random, 20 * 16);
        const std::vector<uint32_t> start = noisyPixels(random, kTargetWidth * kTargetHeight);
        const bool additive = random.next() % 4 == 0;
        // White, meaning no tint, in about half of the rounds. Inside braces the calls run from
        // left to right, so the seed gives the same colour with any compiler; as function
        // arguments in parentheses their order would be open.
        const Color4B colour = random.next() % 2
                                   ? Color4B{255, 255, 255, 255}
                                   : Color4B{static_cast<uint8_t>(random.next()), static_cast<uint8_t>(random.next()),
                                             static_cast<uint8_t>(random.next()), static_cast<uint8_t>(random.next())};
        SDL_Vertex vertices[3];
        PixelBlitter::Corner corners[3];
        for (int i = 0; i < 3; ++i) {
            // Up to 20 pixels outside the target on each side, so that many triangles are clipped.
            const float x = between(random, -20, kTargetWidth + 20);
            const float y = between(random, -20, kTargetHeight + 20);
            const float u = between(random, 0, 1);
            const float v = between(random, 0, 1);
            // All three corners get the same colour, because the blitter takes one colour for the
            // whole triangle.
            vertices[i] = SDL_Vertex{{x, y}, {colour.r, colour.g, colour.b, colour.a}, {u, v}};
            // The casts drop the fraction toward zero: x = -3.7 becomes -3, and u = 0.53 becomes
            // column 10 of 20. The blitter gets whole pixels while SDL gets the floats, so the
            // pictures agree only if this matches SDL's own rounding. A u of 1 gives 20, the
            // image's far edge, one past its last column.
            corners[i] = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(u * 20), static_cast<int>(v * 16)};
        }

        SdlSoftwareTarget sdl(start);
        SDL_Texture* texture =
            SDL_CreateTexture(sdl.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 20, 16);
        ASSERT_NE(texture, nullptr);
        SDL_UpdateTexture(texture, nullptr, image.data(), 20 * 4);
        // Only the blend is set on the texture. The tint and the fade come from the vertices.
        SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        // Without an index list SDL takes the three vertices in order.
        SDL_RenderGeometry(sdl.renderer(), texture, vertices, 3, nullptr, 0);
        SDL_RenderFlush(sdl.renderer());
        SDL_DestroyTexture(texture);

        std::vector<uint32_t> ours = start;
        PixelBuffer target{ours.data(), kTargetWidth, kTargetHeight, kTargetWidth};
        const PixelBuffer source{image.data(), 20, 16, 20};
        blitter.triangle(target, source, corners, colour, additive ? PixelBlend::Additive : PixelBlend::Alpha);

        if (ours != start) ++drawn;
        const Difference d = compare(sdl, ours);
        // Stops at the first differing triangle, unlike the tables above, as hundreds of random
        // rounds could otherwise repeat the same failure.
        ASSERT_EQ(d.channels, 0) << "at most " << d.most << " apart, first " << d.first;
    }
    // At least 201 of the 300 rounds must have drawn something, or the agreement would rest on too
    // many empty pictures.
    EXPECT_GT(drawn, 200);
}

} // namespace
