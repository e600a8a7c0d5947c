/*
 * Keeps one texture object per image name and delays decoding until someone asks for the pixels.
 * The cache reads only an image's header to learn its size and format; the texture later decodes,
 * converts to RGBA32 or draws a placeholder of that same size. Pixels may be freed and made again
 * without the size, id or version changing. Ids of living textures and a count of destroyed ones
 * are global to the process, so code holding per-texture data can tell when to discard it. Names
 * without a usable header get their size from a table, which is read at most once by default.
 */
#include "engine/render/Texture.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PlaceholderImage.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unordered_set>

namespace engine {

namespace {

// Starts at 1 and only grows, so no texture gets id 0 and an id is not handed out again after its
// texture dies.
uint64_t g_nextTextureId = 1;
uint64_t g_destroyedTextures = 0;

// Deliberately never destroyed: textures held by other statics may be
// destroyed after any function-local registry would be.
std::unordered_set<uint64_t>& liveTextureIds() {
    static auto* ids = new std::unordered_set<uint64_t>();
    return *ids;
}

// Takes ownership of `surface`; returns it (or its RGBA copy) as RGBA32 with
// alpha blending, or null when the conversion fails.
SDL_Surface* toRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The input is freed before the result is tested, so a caller has given up its surface
        // even when null comes back.
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) return nullptr;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}

// Last resort when there are no usable pixels: one transparent pixel. The result is null if SDL
// can't create even that.
SDL_Surface* emptySurface() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_FillRect(surface, nullptr, 0);
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    }
    return surface;
}

std::string withoutFolders(const std::string& name) {
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Accepts a whole decimal number from 1 to INT_MAX. "64" gives 64, while "64px" fails because
// parsing stops at the "p". `out` is written only on success.
bool parsePositiveInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value <= 0 || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

// ---- Texture2D ----

Texture2D::Texture2D() : m_id(g_nextTextureId++) {
    liveTextureIds().insert(m_id);
}

// The count changes with every destruction, so a caller that remembers the last value can skip its
// isLive() checks while it is the same.
Texture2D::~Texture2D() {
    SDL_FreeSurface(m_surface);
    liveTextureIds().erase(m_id);
    ++g_destroyedTextures;
}

bool Texture2D::isLive(uint64_t id) {
    return liveTextureIds().count(id) != 0;
}

uint64_t Texture2D::destroyedCount() {
    return g_destroyedTextures;
}

// The texture has no path and is not marked reloadable, so its surface is the only copy of the
// pixels and releaseReloadablePixels() leaves it alone.
RefPtr<Texture2D> Texture2D::fromSurface(SDL_Surface* surface, std::string name) {
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    texture->m_fileName = std::move(name);
    SDL_Surface* rgba = toRgba(surface);
    if (!rgba) {
        log("Texture \"%s\" has no pixels: using an empty 1x1 image", texture->m_fileName.c_str());
        rgba = emptySurface();
    }
    texture->m_surface = rgba;
    texture->m_size = rgba ? Size(static_cast<float>(rgba->w), static_cast<float>(rgba->h)) : Size(1, 1);
    return texture;
}

void Texture2D::setSurface(SDL_Surface* surface) {
    // Converted before the old surface is freed, so a failure leaves pixels, size and version as
    // they were.
    SDL_Surface* rgba = toRgba(surface);
    if (!rgba) {
        log("Texture \"%s\": new pixels unusable, keeping the old ones", m_fileName.c_str());
        return;
    }
    SDL_FreeSurface(m_surface);
    m_surface = rgba;
    m_size = Size(static_cast<float>(rgba->w), static_cast<float>(rgba->h));
    m_placeholder = false;
    // The file no longer matches these pixels; if they could still be released, the next surface()
    // call would bring back the old image.
    m_reloadable = false;
    ++m_version;
}

// Tries in order: pixels already held, the decoded file, a placeholder box, a single empty pixel.
// m_size is not touched, so layout based on it stays valid whichever one is used.
SDL_Surface* Texture2D::surface() const {
    if (m_surface) return m_surface;
    const int width = std::max(1, static_cast<int>(m_size.width));
    const int height = std::max(1, static_cast<int>(m_size.height));
    if (!m_placeholder && !m_fullPath.empty()) {
        // Decoded by the format its header named, so another decoder can't
        // make more pixels than the header (checked against the cap) gave.
        std::string failure;
        SDL_Surface* decoded = decodeImageFile(m_fullPath, {width, height, m_imageFormat}, failure);
        m_surface = toRgba(decoded);
        // `decoded` was consumed by toRgba and is only compared with null below: non-null means
        // the conversion failed, null means the decoder did.
        if (!m_surface) {
            log("Unreadable image \"%s\" (%s): using a %dx%d placeholder", m_fileName.c_str(),
                decoded ? SDL_GetError() : failure.c_str(), width, height);
            // Remembered so that, after the pixels are released, the next call goes straight to
            // the placeholder instead of decoding and logging again.
            m_placeholder = true;
        }
    }
    if (!m_surface) m_surface = makePlaceholderSurface(m_fileName, width, height);
    if (!m_surface) m_surface = emptySurface();
    return m_surface;
}

// The version stays the same, because the pixels made next time stand for the same image and an
// uploaded copy is still current.
void Texture2D::releaseReloadablePixels() const {
    if (!m_surface || !m_reloadable) return;
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
}

// ---- TextureCache ----

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// The returned pointer is borrowed: the cache holds the reference, so a caller that keeps the
// texture past a cache clean-up needs its own.
Texture2D* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) {
        log("addImage: empty image file name");
        return nullptr;
    }
    auto found = m_slots.find(fileName);
    if (found != m_slots.end()) return m_textures[found->second].get();

    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    texture->m_fileName = fileName;
    texture->m_fullPath = FileUtils::shared().fullPathForFilename(fileName);
    texture->m_reloadable = true;
    std::optional<ImageDimensions> dimensions;
    if (!texture->m_fullPath.empty()) dimensions = readImageDimensions(texture->m_fullPath);
    std::string refusal;
    // Either side is enough to refuse: 8192x8192 passes, 8193x10 does not. Clearing `dimensions`
    // then sends the file down the same path as a missing one.
    if (dimensions && (dimensions->width > kMaxTextureSidePixels || dimensions->height > kMaxTextureSidePixels)) {
        refusal = " (it claims " + std::to_string(dimensions->width) + "x" + std::to_string(dimensions->height) +
                  ", above the largest texture side " + std::to_string(kMaxTextureSidePixels) + ")";
        dimensions.reset();
    }

    if (dimensions) {
        texture->m_size = Size(static_cast<float>(dimensions->width), static_cast<float>(dimensions->height));
        texture->m_imageFormat = dimensions->format;
    } else {
        texture->m_size = sizeForMissing(fileName);
        texture->m_placeholder = true;
        if (m_loggedMissing.insert(fileName).second) {
            const char* what = texture->m_fullPath.empty() ? "Missing" : "Unreadable";
            log("%s image \"%s\"%s: using %dx%d", what, fileName.c_str(), refusal.c_str(),
                static_cast<int>(texture->m_size.width), static_cast<int>(texture->m_size.height));
        }
    }
    Texture2D* raw = texture.get();
    // The size before the push is the index the texture is about to get, so the slot is recorded
    // first.
    m_slots.emplace(fileName, m_textures.size());
    m_textures.push_back(std::move(texture));
    return raw;
}

// The size table and the logged names stay. A texture held elsewhere lives on, but addImage then
// makes a second one with a new id for that name.
void TextureCache::removeAllTextures() {
    m_slots.clear();
    m_textures.clear();
}

void TextureCache::removeUnusedTextures() {
    for (std::size_t i = 0; i < m_textures.size();) {
        // A count of 1 is the cache's own reference.
        if (m_textures[i]->referenceCount() != 1) {
            ++i;
            continue;
        }
        // The last one takes its slot.
        m_slots.erase(m_textures[i]->fileName());
        // Holds the texture until the end of this pass, when list and slots agree again. With A,
        // B, C and A unused, C moves to index 0 and the list becomes C, B; `i` stays 0 so that C
        // is checked next.
        RefPtr<Texture2D> unused = std::move(m_textures[i]);
        if (i + 1 < m_textures.size()) {
            m_textures[i] = std::move(m_textures.back());
            m_slots[m_textures[i]->fileName()] = i;
        }
        m_textures.pop_back();
    }
}

bool TextureCache::loadSizeTable(const std::string& path) {
    // Set even if the read fails, so an explicit call, successful or not, keeps the default table
    // from being loaded later.
    m_sizeTableLoaded = true;
    auto text = FileUtils::shared().readFile(path);
    if (!text) {
        log("Image size table \"%s\" can't be read", path.c_str());
        return false;
    }
    return parseSizeTable(*text, path);
}

void TextureCache::loadDefaultSizeTableOnce() const {
    if (m_sizeTableLoaded) return;
    m_sizeTableLoaded = true;
    // Optional: without the table every missing image gets the default size.
    if (auto text = FileUtils::shared().readFile("image-sizes.tsv")) parseSizeTable(*text, "image-sizes.tsv");
}

// Bad lines don't affect the result, which is true for any text. A name listed twice keeps its
// last size.
bool TextureCache::parseSizeTable(const std::string& text, const std::string& sourceName) const {
    std::size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;

        // Tabs are looked for in the untrimmed line, so a leading tab means an empty name and is
        // rejected. In "a.png<TAB>64<TAB>32" the tabs are at 5 and 8, giving width "64" from
        // position 6 and height "32" from 9. A fourth column with text fails, as it becomes part
        // of the height.
        std::size_t tab1 = line.find('\t');
        std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        int width = 0;
        int height = 0;
        std::string name = tab1 == std::string::npos ? std::string() : trimmed(line.substr(0, tab1));
        bool ok = tab2 != std::string::npos && !name.empty() &&
                  parsePositiveInt(trimmed(line.substr(tab1 + 1, tab2 - tab1 - 1)), width) &&
                  parsePositiveInt(trimmed(line.substr(tab2 + 1)), height);
        if (!ok) {
            log("%s:%d: skipped, expected NAME<TAB>WIDTH<TAB>HEIGHT: %s", sourceName.c_str(), lineNumber, line.c_str());
            continue;
        }
        if (width > kMaxTextureSidePixels || height > kMaxTextureSidePixels) {
            log("%s:%d: skipped, %dx%d is above the largest texture side %d: %s", sourceName.c_str(), lineNumber, width,
                height, kMaxTextureSidePixels, line.c_str());
            continue;
        }
        m_sizeTable[name] = Size(static_cast<float>(width), static_cast<float>(height));
    }
    return true;
}

Size TextureCache::sizeForMissing(const std::string& fileName) const {
    loadDefaultSizeTableOnce();
    auto found = m_sizeTable.find(fileName);
    // "ui/a.png" falls back to an entry "a.png", but not the reverse: "a.png" doesn't find an
    // entry written "ui/a.png".
    if (found == m_sizeTable.end()) found = m_sizeTable.find(withoutFolders(fileName));
    return found != m_sizeTable.end() ? found->second : defaultSize();
}

} // namespace engine
