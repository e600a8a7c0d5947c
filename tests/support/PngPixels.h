#pragma once

// What tests read back from PNG files the game and the runner write.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>

namespace runner {

// The pixels of a PNG whose alpha is not 255; -1 when it can't be read as a
// picture. A screen has none.
inline int seeThroughPixels(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    int count = 0;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            count += row[4 * x + 3] != 255 ? 1 : 0;
    }
    SDL_FreeSurface(rgba);
    return count;
}

} // namespace runner
