#pragma once

// What the two image targets ask of every texture an input makes.

#include "FuzzSupport.h"

#include "engine/base/FileUtils.h"
#include "engine/render/Texture.h"

#include <SDL.h>

namespace fuzz {

// The largest texture side the engine makes (its render textures' limit).
inline constexpr float kMaxTextureSide = 8192;
// Pixels are made only for images up to this many, so a run stays fast;
// bigger ones (still within the cap) cost time, not coverage.
inline constexpr float kMaxPixelsMade = 2048.0f * 2048.0f;

// Logs off, image files looked up in the scratch directory.
inline void startImageTarget() {
    quietLogs();
    engine::FileUtils::shared().setSearchPaths({scratchDir().string()});
}

// The texture claims no more than the cap, and its pixels (decoded, or the
// stand-in box of a missing or unreadable file) are made within it too.
inline void checkTexture(engine::Texture2D* texture, const std::string& what) {
    if (!texture) return;
    engine::Size claimed = texture->size();
    FUZZ_CHECK("texture-size-capped", claimed.width <= kMaxTextureSide && claimed.height <= kMaxTextureSide,
               what + " claims " + number(claimed.width) + " x " + number(claimed.height));
    if (claimed.width * claimed.height > kMaxPixelsMade) return;
    SDL_Surface* pixels = texture->surface();
    FUZZ_CHECK("decoded-size-capped", pixels->w <= kMaxTextureSide && pixels->h <= kMaxTextureSide,
               what + " claims " + number(claimed.width) + " x " + number(claimed.height) + " but decodes to " +
                   number(pixels->w) + " x " + number(pixels->h));
}

} // namespace fuzz
