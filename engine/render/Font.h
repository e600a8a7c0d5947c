#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <map>
#include <string>
#include <utility>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left, Center, Right };

// TrueType fonts by name and size, opened once. Sizes are in design points;
// SDL_ttf renders at 72 dpi, so one point is one pixel of the text surface.
// Needs no video device.
class FontCache {
public:
    static FontCache& shared();

    // The font NAME at the size (rounded to whole points, at least 1), owned
    // by the cache and valid for the life of the process. Looked up as
    // "fonts/NAME.ttf", then "NAME.ttf" (or NAME itself when it already ends
    // in ".ttf") through FileUtils. A missing or unreadable font gives the
    // fallback font, with one log line per font name. Null only when the
    // fallback can't be opened either.
    TTF_Font* font(const std::string& name, float sizePoints);
    // The fallback font (DejaVu Sans) at the size; null when it can't be opened.
    TTF_Font* fallbackFont(float sizePoints);
    static const char* fallbackFontPath();

    ~FontCache();

private:
    FontCache() = default;
    bool ensureInit();
    // Full path the name resolves to; empty when only the fallback will do.
    const std::string& pathForName(const std::string& name);
    TTF_Font* openAt(const std::string& path, int sizePoints);

    bool m_initTried = false;
    bool m_initOk = false;
    bool m_fallbackFailureLogged = false;
    std::map<std::string, std::string> m_pathForName;
    // Keyed by full path and whole-point size; a null entry is a path that
    // failed to open.
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
};

// Renders UTF-8 text into a new RGBA surface (SDL_PIXELFORMAT_RGBA32, the
// caller owns it), blended onto transparency. Lines break at '\n' and, when
// maxWidth > 0, at spaces so no line is wider than maxWidth pixels (a single
// word wider than that is cut between characters). Whatever the alignment,
// the surface is exactly as wide as its widest line, and the lines are
// aligned within it; lines are one font line skip apart. Empty text gives a
// transparent surface 1 pixel wide and one line high. A null font gives a
// 1×1 transparent surface.
SDL_Surface* renderTextSurface(TTF_Font* font, const std::string& text, float maxWidth, TextAlignment alignment,
                               Color4B color);

// Size in pixels of what renderTextSurface produces for the same font, text
// and maxWidth (with any alignment), without rendering.
Size measureText(TTF_Font* font, const std::string& text, float maxWidth = 0);

} // namespace engine
