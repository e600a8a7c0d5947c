#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/ImageHeader.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Surface;

namespace engine {

// The largest side, in pixels, of any texture the engine makes. A file header
// or size-table line that claims more is refused: the pixels (or the
// placeholder box) would take gigabytes.
inline constexpr int kMaxTextureSidePixels = 8192;

// An image by file name. Its size is known without loading pixels (read from
// the file, else from the resource size table, else a default); pixels are
// loaded on first use. A file that is missing draws as a coloured box with its
// name. Sizes are in design points (1 image pixel = 1 point).
class Texture2D : public Ref {
public:
    // Use TextureCache::addImage for files. Wraps a surface the texture takes
    // ownership of (labels, render textures).
    static RefPtr<Texture2D> fromSurface(SDL_Surface* surface, std::string name);

    const std::string& fileName() const { return m_fileName; }
    Size size() const { return m_size; }
    bool isPlaceholder() const { return m_placeholder; }
    // RGBA pixels, loaded or made on first call. Never null. The pixels of an
    // image (a file or its placeholder) may be freed once a renderer holds its
    // own copy and are loaded again on the next call: don't keep the pointer.
    SDL_Surface* surface() const;
    // Frees the pixels of an image that surface() can load again (a file or a
    // placeholder); those of textures made from a surface (labels, render
    // textures) stay. Renderers call it once they hold their own copy.
    void releaseReloadablePixels() const;
    bool holdsDecodedPixels() const { return m_surface != nullptr; }
    // Changes whenever the pixels change, so renderers can cache uploads.
    uint64_t version() const { return m_version; }
    // Unique for the life of the process (renderer caches key on it).
    uint64_t id() const { return m_id; }

    // Replaces the pixels with a surface the texture takes ownership of
    // (converted to RGBA when needed); the size follows it and version()
    // changes. A null surface is logged and ignored.
    void setSurface(SDL_Surface* surface);
    // Call after writing into surface() directly: changes version().
    void pixelsChanged() {
        m_reloadable = false;
        ++m_version;
    }

    // Whether a texture with this id still exists; renderers drop device
    // copies of textures that are gone.
    static bool isLive(uint64_t id);
    // Number of textures destroyed so far, so a renderer only sweeps its
    // caches when it changed.
    static uint64_t destroyedCount();

    ~Texture2D() override;

private:
    friend class TextureCache;
    Texture2D();

    std::string m_fileName;
    std::string m_fullPath; // empty for a missing file
    // The decoder to use for m_fullPath: the format its header named.
    ImageFormat m_imageFormat = ImageFormat::Png;
    Size m_size;
    mutable bool m_placeholder = false; // also set when a present file can't be decoded
    mutable SDL_Surface* m_surface = nullptr;
    // surface() can make the pixels again from the name: an image of the
    // cache whose pixels nobody replaced.
    bool m_reloadable = false;
    uint64_t m_version = 1;
    uint64_t m_id = 0;
};

// Images by file name, loaded once.
class TextureCache {
public:
    static TextureCache& shared();

    // Cached texture for the file (a placeholder when the file is missing, with
    // one log line per missing file). Never null for a non-empty name.
    Texture2D* addImage(const std::string& fileName);
    // Drops every cached texture; sprites keep (and still draw) theirs.
    void removeAllTextures();
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t textureCount() const { return m_textures.size(); }

    // Loads the resource size table ("NAME<TAB>WIDTH<TAB>HEIGHT" lines, '#'
    // comments) used for image files that are missing; entries are added to
    // (and override) those already loaded. Bad lines, and sizes above
    // kMaxTextureSidePixels, are logged and skipped.
    // Returns false when the file can't be read. Without a call, the first
    // missing file loads "image-sizes.tsv" from the resource search paths.
    bool loadSizeTable(const std::string& path);
    // Size for a missing file: the table's (by full name, else by the name
    // without its folders), else `defaultSize()`.
    Size sizeForMissing(const std::string& fileName) const;
    static constexpr Size defaultSize() { return {64, 64}; }

private:
    void loadDefaultSizeTableOnce() const;
    bool parseSizeTable(const std::string& text, const std::string& sourceName) const;

    // In a list with their slots by file name: the games that free what no
    // node shows at every touch look them all over, and add many of them
    // again later.
    std::vector<RefPtr<Texture2D>> m_textures;
    std::unordered_map<std::string, std::size_t> m_slots;
    mutable std::unordered_map<std::string, Size> m_sizeTable; // filled lazily by sizeForMissing
    mutable bool m_sizeTableLoaded = false;
    // Missing file names already logged; kept across removeAllTextures so each
    // name is reported once.
    std::unordered_set<std::string> m_loggedMissing;
};

} // namespace engine
