/*
 * Builds a labelled box as an SDL surface. The name is hashed, the hash picks a fill colour, and
 * border and text colours follow from that fill, so equal names give equal colours. Painting goes
 * from back to front: border colour, inner box, then the text. Each early return after the surface
 * exists hands back what has been painted so far, so a tiny box or a missing font costs only the
 * label.
 */
#include "engine/render/PlaceholderImage.h"

#include "engine/render/Font.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr int kBorderPixels = 2;
constexpr int kTextPaddingPixels = 2;
constexpr float kTextSizePoints = 12.0f;
constexpr uint8_t kFillAlpha = 170;
constexpr uint8_t kBorderAlpha = 235;

uint32_t fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    // Unsigned bytes matter: a signed char above 127 would sign-extend and change the hash, and
    // with it the colour.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Hue from the hash, fixed saturation and value, so names get distinct but
// never murky colours.
Color4B colourForName(const std::string& name) {
    const uint32_t hash = fnv1a(name);
    const float hue = static_cast<float>(hash % 360u);
    // Shifted bits vary this apart from the hue: saturation runs from 0.45 to 0.74, value from
    // 0.75 to 0.94.
    const float saturation = 0.45f + static_cast<float>((hash >> 9) % 30u) / 100.0f;
    const float value = 0.75f + static_cast<float>((hash >> 17) % 20u) / 100.0f;
    const float chroma = value * saturation;
    const float h = hue / 60.0f;
    // Hue 90 gives h = 1.5 and x = half the chroma, so case 1 yields a yellowish green.
    const float x = chroma * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    // Lifts the strongest channel to `value`, at most 0.94, so the rounded result fits a byte.
    const float m = value - chroma;
    auto channel = [m](float v) { return static_cast<uint8_t>(std::lround((v + m) * 255.0f)); };
    return {channel(r), channel(g), channel(b), kFillAlpha};
}

void fill(SDL_Surface* surface, const SDL_Rect& rect, Color4B colour) {
    // SDL_FillRect overwrites, alpha included, so the inner box keeps its own alpha instead of
    // mixing with the border colour beneath.
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
}

} // namespace

SDL_Surface* makePlaceholderSurface(const std::string& name, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);

    const Color4B fillColour = colourForName(name);
    const Color4B borderColour{static_cast<uint8_t>(fillColour.r * 55 / 100),
                               static_cast<uint8_t>(fillColour.g * 55 / 100),
                               static_cast<uint8_t>(fillColour.b * 55 / 100), kBorderAlpha};
    SDL_Rect whole{0, 0, width, height};
    fill(surface, whole, borderColour);
    SDL_Rect inner{kBorderPixels, kBorderPixels, width - 2 * kBorderPixels, height - 2 * kBorderPixels};
    // A side of 4 pixels or less is all border.
    if (inner.w <= 0 || inner.h <= 0) return surface;
    fill(surface, inner, fillColour);

    const int textWidth = inner.w - 2 * kTextPaddingPixels;
    if (textWidth <= 0 || name.empty()) return surface;
    TTF_Font* font = FontCache::shared().fallbackFont(kTextSizePoints);
    if (!font) return surface;
    const int luminance = (fillColour.r * 299 + fillColour.g * 587 + fillColour.b * 114) / 1000;
    // Weighted brightness runs from 0 to 255; dark text goes on fills above 150.
    const Color4B textColour = luminance > 150 ? Color4B{25, 25, 25, 255} : Color4B{255, 255, 255, 255};
    SDL_Surface* text = renderTextSurface(font, name, static_cast<float>(textWidth), TextAlignment::Center, textColour);
    if (!text) return surface;
    // Centred in the box; text taller than the box starts at its top and is cut off.
    SDL_Rect target{inner.x + (inner.w - text->w) / 2, inner.y + std::max(0, (inner.h - text->h) / 2), text->w,
                    text->h};
    // Keeps overlong text off the bottom border.
    SDL_SetClipRect(surface, &inner);
    SDL_BlitSurface(text, nullptr, surface, &target);
    SDL_SetClipRect(surface, nullptr);
    SDL_FreeSurface(text);
    return surface;
}

} // namespace engine
