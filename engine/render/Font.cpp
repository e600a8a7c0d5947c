#include "engine/render/Font.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

bool endsWithTtf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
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

// Width in pixels of one line of text (0 for an empty line or when SDL_ttf
// can't measure it).
int lineWidth(TTF_Font* font, const std::string& line) {
    if (line.empty()) return 0;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) return 0;
    return std::max(width, 0);
}

// Rows in pixels that one rendered line takes. SDL_ttf draws glyphs that reach
// below the font's declared descent (an underscore, a "g" at some sizes) into
// a surface taller than TTF_FontHeight, so the line is as tall as what it
// renders, and never shorter than the font's height.
int lineHeight(TTF_Font* font, const std::string& line) {
    const int fontHeight = TTF_FontHeight(font);
    if (line.empty()) return fontHeight;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) return fontHeight;
    return std::max(height, fontHeight);
}

// Bytes of the first `codePoints` UTF-8 characters of `text` (at least one
// character when the text is not empty, so breaking always advances).
std::size_t bytesOfCodePoints(const std::string& text, int codePoints) {
    std::size_t bytes = 0;
    int seen = 0;
    while (bytes < text.size()) {
        std::size_t next = bytes + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        if (seen >= std::max(codePoints, 1)) break;
        bytes = next;
        ++seen;
    }
    return bytes;
}

struct TextLine {
    std::string text;
    int widthPixels = 0;
};

// Greedy word wrap of one paragraph (no '\n') to `limitPixels` (0: none).
// Words are split at spaces, the space at a break is dropped, and a word
// wider than the limit is cut between characters.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int limitPixels, std::vector<TextLine>& out) {
    if (limitPixels <= 0) {
        out.push_back({paragraph, lineWidth(font, paragraph)});
        return;
    }
    std::string line;
    bool lineStarted = false;
    std::size_t wordStart = 0;
    while (wordStart <= paragraph.size()) {
        std::size_t wordEnd = paragraph.find(' ', wordStart);
        if (wordEnd == std::string::npos) wordEnd = paragraph.size();
        std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
        wordStart = wordEnd + 1;

        std::string candidate = lineStarted ? line + " " + word : word;
        if (lineWidth(font, candidate) <= limitPixels) {
            line = std::move(candidate);
            lineStarted = true;
            continue;
        }
        if (lineStarted) out.push_back({line, lineWidth(font, line)});
        while (lineWidth(font, word) > limitPixels) {
            int extent = 0;
            int count = 0;
            if (TTF_MeasureUTF8(font, word.c_str(), limitPixels, &extent, &count) != 0) count = 1;
            std::size_t cut = bytesOfCodePoints(word, count);
            if (cut >= word.size()) break;
            std::string piece = word.substr(0, cut);
            out.push_back({piece, lineWidth(font, piece)});
            word.erase(0, cut);
        }
        line = std::move(word);
        lineStarted = true;
    }
    out.push_back({line, lineWidth(font, line)});
}

// The lines renderTextSurface draws and measureText measures: broken at
// '\n' (a "\r\n" counts as one) and, when maxWidth > 0, wrapped to it.
std::vector<TextLine> layoutLines(TTF_Font* font, const std::string& text, float maxWidth) {
    const int limit = maxWidth > 0.0f ? std::max(1, static_cast<int>(std::floor(maxWidth))) : 0;
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        wrapParagraph(font, paragraph, limit, lines);
        start = end + 1;
    }
    return lines;
}

struct TextBlock {
    int widthPixels = 1;
    int heightPixels = 1;
    int lineSkipPixels = 0;
};

TextBlock blockOf(TTF_Font* font, const std::vector<TextLine>& lines) {
    TextBlock block;
    for (const TextLine& line : lines)
        block.widthPixels = std::max(block.widthPixels, line.widthPixels);
    block.lineSkipPixels = std::max(TTF_FontLineSkip(font), 1);
    // Each line's top is one line skip below the one before; the block reaches
    // down to the lowest row any line renders.
    int bottom = TTF_FontHeight(font);
    for (std::size_t i = 0; i < lines.size(); ++i)
        bottom = std::max(bottom, static_cast<int>(i) * block.lineSkipPixels + lineHeight(font, lines[i].text));
    block.heightPixels = std::max(1, bottom);
    return block;
}

// Lays one rendered line onto the block. Every line has the same colour, so
// where lines overlap (a line skip below the glyph height) the stronger
// coverage is kept.
void composeLine(SDL_Surface* block, SDL_Surface* line, int left, int top) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    for (int y = 0; y < rgba->h; ++y) {
        const int targetY = top + y;
        if (targetY < 0 || targetY >= block->h) continue;
        const auto* source = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        auto* target = static_cast<Uint8*>(block->pixels) + targetY * block->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const int targetX = left + x;
            if (targetX < 0 || targetX >= block->w) continue;
            const Uint8* from = source + 4 * x;
            Uint8* to = target + 4 * targetX;
            if (from[3] > to[3]) std::copy(from, from + 4, to);
        }
    }
    SDL_FreeSurface(rgba);
}

} // namespace

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() {
    for (auto& [key, font] : m_fonts) {
        if (font) TTF_CloseFont(font);
    }
    m_fonts.clear();
    if (m_initOk) TTF_Quit();
}

const char* FontCache::fallbackFontPath() {
    return ENGINE_FALLBACK_FONT;
}

bool FontCache::ensureInit() {
    if (!m_initTried) {
        m_initTried = true;
        m_initOk = TTF_Init() == 0;
        if (!m_initOk) log("Fonts unavailable: TTF_Init failed: %s", TTF_GetError());
    }
    return m_initOk;
}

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
    m_pathForName[name].clear(); // from now on straight to the fallback, without another line
    return fallbackFont(sizePoints);
}

SDL_Surface* renderTextSurface(TTF_Font* font, const std::string& text, float maxWidth, TextAlignment alignment,
                               Color4B color) {
    if (!font) return transparentSurface(1, 1);
    if (text.empty()) return transparentSurface(1, TTF_FontHeight(font));

    const std::vector<TextLine> lines = layoutLines(font, text, maxWidth);
    const TextBlock size = blockOf(font, lines);
    SDL_Surface* block = transparentSurface(size.widthPixels, size.heightPixels);
    if (!block) return nullptr;
    const SDL_Color fg{color.r, color.g, color.b, color.a};
    int top = 0;
    for (const TextLine& line : lines) {
        if (line.widthPixels > 0) {
            if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.text.c_str(), fg)) {
                int left = 0;
                if (alignment == TextAlignment::Center)
                    left = (size.widthPixels - rendered->w) / 2;
                else if (alignment == TextAlignment::Right)
                    left = size.widthPixels - rendered->w;
                composeLine(block, rendered, left, top);
                SDL_FreeSurface(rendered);
            }
        }
        top += size.lineSkipPixels;
    }
    return block;
}

Size measureText(TTF_Font* font, const std::string& text, float maxWidth) {
    if (!font) return {1, 1};
    if (text.empty()) return {1, static_cast<float>(TTF_FontHeight(font))};
    // Labels measure the same few texts again and again (a round's clock,
    // its score), and shaping a text is slow: sizes are kept by font, width
    // and text. The fonts stay open as long as the process.
    constexpr std::size_t kMostSizesKept = 1024;
    using Key = std::tuple<TTF_Font*, float, std::string>;
    static std::map<Key, Size> measured;
    const bool keyed = !std::isnan(maxWidth); // NaN orders with nothing
    Key key{font, keyed ? maxWidth : 0.0f, keyed ? text : std::string()};
    if (keyed)
        if (auto found = measured.find(key); found != measured.end()) return found->second;
    const TextBlock size = blockOf(font, layoutLines(font, text, maxWidth));
    const Size result{static_cast<float>(size.widthPixels), static_cast<float>(size.heightPixels)};
    if (!keyed) return result;
    if (measured.size() >= kMostSizesKept) measured.clear();
    measured.emplace(std::move(key), result);
    return result;
}

} // namespace engine
