#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <string>

struct SDL_Surface;

namespace engine {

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
    // RGBA pixels, loaded or made on first call. Never null.
    SDL_Surface* surface() const;
    // Changes whenever the pixels change, so renderers can cache uploads.
    uint64_t version() const { return m_version; }
    // Unique for the life of the process (renderer caches key on it).
    uint64_t id() const { return m_id; }

    ~Texture2D() override;

private:
    friend class TextureCache;
    Texture2D();

    std::string m_fileName;
    std::string m_fullPath; // empty for a missing file
    Size m_size;
    bool m_placeholder = false;
    mutable SDL_Surface* m_surface = nullptr;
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
    // comments) used for image files that are missing. Returns false when the
    // file can't be read.
    bool loadSizeTable(const std::string& path);
    // Size for a missing file: the table's, else `defaultSize()`.
    Size sizeForMissing(const std::string& fileName) const;
    static constexpr Size defaultSize() { return {64, 64}; }

private:
    std::map<std::string, RefPtr<Texture2D>> m_textures;
    std::map<std::string, Size> m_sizeTable;
};

} // namespace engine
