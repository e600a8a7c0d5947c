#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

// The stand-in pixels of a missing image: a semi-opaque box in a colour taken
// from the name, a 2-pixel darker border and the name written inside (wrapped
// and clipped to the box). New RGBA surface owned by the caller; null only when
// SDL can't allocate it.
SDL_Surface* makePlaceholderSurface(const std::string& name, int width, int height);

} // namespace engine
