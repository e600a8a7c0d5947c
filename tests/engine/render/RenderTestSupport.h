/*
 * Makes flat-coloured SDL surfaces for render tests and reads single pixels back as engine
 * colours, so that assertions can compare and print them.
 */
#pragma once

#include "engine/TempResourceDir.h"
#include "engine/base/Color.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "support/CollectingLogSink.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace engine {
// Readable colours in assertion messages (found through ADL).
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
} // namespace engine

namespace rendertest {

using runner::CollectingLogSink;

using enginetest::TempResourceDir;

inline SDL_Surface* solidSurface(int width, int height, engine::Color4B colour) {
    // The RGBA32 format puts the bytes in r, g, b, a order on any machine. The caller owns the
    // surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    return surface;
}

// Any 32-bit surface.
inline engine::Color4B pixelAt(SDL_Surface* surface, int x, int y) {
    // The pitch counts bytes and may include padding, so the row is found in bytes first and only
    // then indexed as 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    engine::Color4B c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

} // namespace rendertest
