/*
 * Resolves font names to files, opens them through SDL_ttf at whole point sizes, and renders or
 * measures text with the resulting handles. A request goes from name to path to a handle cached by
 * path and size, and ends at the fallback font when the name has no file or the file won't open.
 * The cache owns the handles and closes them on destruction, so callers only borrow them.
 * Measuring and rendering share the same wrap rule and fall back to the same placeholder sizes,
 * which keeps a layout in step with the pixels drawn later.
 */
#include "engine/text/Font.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace engine {

namespace {

bool endsWithTtf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of a non-ASCII name can be where char is signed.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".ttf";
}

int wholePoints(float sizePoints) {
    if (!(sizePoints >= 1.0f)) return 1; // also catches NaN
    if (sizePoints > 4096.0f) return 4096;
    return static_cast<int>(std::lround(sizePoints));
}

SDL_Surface* transparentSurface(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_FillRect(surface, nullptr, 0);
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    }
    return surface;
}

int wrappedAlign(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

Uint32 wrapLengthPixels(float maxWidth) {
    if (!(maxWidth > 0.0f)) return 0; // 0: break at '\n' only
    // Rounds down so that lines never exceed the box: 99.8 wraps at 99. A width of 0.5 becomes 1,
    // because 0 would turn wrapping off.
    return static_cast<Uint32>(std::max(1.0f, std::floor(maxWidth)));
}

} // namespace

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down. Null entries stand for failed
    // opens and are skipped.
    for (auto& [key, font] : m_fonts) {
        if (font) TTF_CloseFont(font);
    }
    m_fonts.clear();
    if (m_initOk) TTF_Quit();
}

const char* FontCache::fallbackFontPath() {
    return GRUBBLESTOMPS_FALLBACK_FONT;
}

bool FontCache::ensureInit() {
    if (!m_initTried) {
        // Set before the attempt, so a failed start is logged once and not retried.
        m_initTried = true;
        m_initOk = TTF_Init() == 0;
        if (!m_initOk) log("Fonts unavailable: TTF_Init failed: %s", TTF_GetError());
    }
    return m_initOk;
}

// An empty result means no file was found. It is cached like a real path, so the search and its
// log line happen once per name.
const std::string& FontCache::pathForName(const std::string& name) {
    auto found = m_pathForName.find(name);
    if (found != m_pathForName.end()) return found->second;

    const FileUtils& files = FileUtils::shared();
    std::vector<std::string> candidates;
    if (endsWithTtf(name)) {
        candidates = {name, "fonts/" + name};
    } else {
        candidates = {"fonts/" + name + ".ttf", name + ".ttf"};
    }
    std::string path;
    for (const auto& candidate : candidates) {
        path = files.fullPathForFilename(candidate);
        if (!path.empty()) break;
    }
    if (path.empty()) log("Missing font \"%s\": using %s", name.c_str(), fallbackFontPath());
    return m_pathForName.emplace(name, path).first->second;
}

TTF_Font* FontCache::openAt(const std::string& path, int sizePoints) {
    auto key = std::make_pair(path, sizePoints);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), sizePoints);
    // A null from a failed open is stored too, so the same path and size does not touch the disk
    // again.
    m_fonts.emplace(key, font);
    return font;
}

TTF_Font* FontCache::fallbackFont(float sizePoints) {
    if (!ensureInit()) return nullptr;
    TTF_Font* font = openAt(fallbackFontPath(), wholePoints(sizePoints));
    if (!font && !m_fallbackFailureLogged) {
        m_fallbackFailureLogged = true;
        log("Fallback font %s can't be opened: %s", fallbackFontPath(), TTF_GetError());
    }
    return font;
}

TTF_Font* FontCache::font(const std::string& name, float sizePoints) {
    if (!ensureInit()) return nullptr;
    std::string path = pathForName(name);
    if (path.empty()) return fallbackFont(sizePoints);
    if (TTF_Font* font = openAt(path, wholePoints(sizePoints))) return font;
    log("Unreadable font \"%s\" (%s): %s; using %s", name.c_str(), path.c_str(), TTF_GetError(), fallbackFontPath());
    // The path is shared by all sizes of the name, so other sizes go to the fallback as well.
    m_pathForName[name].clear(); // from now on straight to the fallback, without another line
    return fallbackFont(sizePoints);
}

SDL_Surface* renderTextSurface(TTF_Font* font, const std::string& text, float maxWidth, TextAlignment alignment,
                               Color4B color) {
    if (!font) return transparentSurface(1, 1);
    if (text.empty()) return transparentSurface(1, TTF_FontHeight(font));

    // Alignment is state on the shared cached handle, so it is set before each wrapped render;
    // otherwise the previous caller's choice would carry over.
    TTF_SetFontWrappedAlign(font, wrappedAlign(alignment));
    SDL_Color fg{color.r, color.g, color.b, color.a};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), fg, wrapLengthPixels(maxWidth));
    if (!rendered) {
        // Text made only of line breaks or unsupported bytes: keep the layout one line high.
        return transparentSurface(1, TTF_FontHeight(font));
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return transparentSurface(1, TTF_FontHeight(font));
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
    return rgba;
}

Size measureText(TTF_Font* font, const std::string& text, float maxWidth) {
    if (!font) return {1, 1};
    if (text.empty()) return {1, static_cast<float>(TTF_FontHeight(font))};
    // Only a single unwrapped line can be measured without rendering. A zero width falls through,
    // so the result matches the surface that rendering would give.
    if (wrapLengthPixels(maxWidth) == 0 && text.find('\n') == std::string::npos) {
        int width = 0;
        int height = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0 && width > 0)
            return {static_cast<float>(width), static_cast<float>(height)};
    }
    // Wrapped layout: SDL_ttf has no public measure for it, so render and read
    // the size back to match exactly.
    SDL_Surface* surface = renderTextSurface(font, text, maxWidth, TextAlignment::Left, Color4B{});
    if (!surface) return {1, 1};
    Size size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    return size;
}

} // namespace engine
