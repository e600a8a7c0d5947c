/*
 * Draws nodes into an offscreen SDL renderer and keeps the finished picture in a texture that can
 * be shown as a node or saved as a PNG. A begin call clears the renderer and may copy the old
 * picture back, visit() draws on top, and end() reads the pixels back into the texture. Until
 * end() succeeds the texture holds the earlier picture, which is what draw() and saveToFile() use.
 * Saving encodes into memory first and touches the disk only with complete bytes.
 */
#include "engine/effects/RenderTexture.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

namespace {

// Null when SDL can't make the surface; SDL_GetError then tells why.
SDL_Surface* transparentSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) SDL_FillRect(surface, nullptr, 0);
    return surface;
}

// An SDL stream that appends what is written to a string it does not own.
SDL_RWops* appendingStream(std::string& bytes) {
    // The stream keeps only the string's address, so the string must outlive it. The callbacks are
    // lambdas without captures, as SDL takes plain function pointers, and reach the string through
    // data1.
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    // Only asking where the end is: the encoder writes straight through.
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // A seek of 0 from the current position or from the end is how SDL asks for the position:
        // after 100 bytes both give 100. Moving anywhere else is an error, since write could not
        // honour it.
        if (offset != 0 || whence == RW_SEEK_SET) return SDL_SetError("the PNG stream only appends");
        return size;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not of bytes; a smaller number would be taken
        // as a failed write.
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        // The string is left alone here; only the stream made by SDL_AllocRW is released.
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// The picture as PNG bytes; nothing, with SDL's or SDL_image's error set,
// when it can't be converted or encoded.
std::optional<std::string> pngBytes(SDL_Surface* picture, RenderTexture::SavedAlpha alpha) {
    // The conversion makes a new surface, so overwriting alpha below leaves the texture's own
    // picture as it was. RGBA32 means the bytes R, G, B, A in memory on any platform.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (!pixels) return std::nullopt;
    if (alpha == RenderTexture::SavedAlpha::Opaque) {
        // Drawn onto a transparent black start, the colours are what a screen
        // cleared to black shows: only the alpha differs.
        for (int y = 0; y < pixels->h; ++y) {
            // Rows are stepped by pitch, which may be larger than 4 * w. Within a row, the alpha
            // of pixel x = 2 is byte 4 * 2 + 3 = 11.
            auto* row = static_cast<uint8_t*>(pixels->pixels) + static_cast<std::ptrdiff_t>(y) * pixels->pitch;
            for (int x = 0; x < pixels->w; ++x)
                row[4 * x + 3] = 255;
        }
    }
    std::string bytes;
    SDL_RWops* stream = appendingStream(bytes);
    // The last argument makes SDL_image close the stream, so it is not freed again here.
    const bool encoded = stream && IMG_SavePNG_RW(pixels, stream, 1) == 0;
    SDL_FreeSurface(pixels);
    if (!encoded) return std::nullopt;
    return bytes;
}

} // namespace

// Both are defined here, where SdlRenderer is a complete type: the header only declares it, and
// the unique_ptr needs the full type to destroy it.
RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int widthPixels, int heightPixels) {
    return createObject<RenderTexture>(widthPixels, heightPixels);
}

bool RenderTexture::init(int widthPixels, int heightPixels) {
    if (widthPixels < 1 || heightPixels < 1 || widthPixels > kMaxTextureSidePixels ||
        heightPixels > kMaxTextureSidePixels) {
        log("RenderTexture: unusable size %dx%d", widthPixels, heightPixels);
        return false;
    }
    // One point per pixel: the same numbers serve as the renderer's design size and the node's
    // content size.
    const Size size(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    m_renderer = SdlRenderer::createOffscreen(widthPixels, heightPixels, size);
    if (!m_renderer) {
        log("RenderTexture: no offscreen renderer for %dx%d", widthPixels, heightPixels);
        return false;
    }
    SDL_Surface* blank = transparentSurface(widthPixels, heightPixels);
    if (!blank) {
        log("RenderTexture: no %dx%d picture: %s", widthPixels, heightPixels, SDL_GetError());
        return false;
    }
    // The texture exists from here on, so drawing, saving or a begin() before the first end()
    // finds a transparent picture.
    m_texture = Texture2D::fromSurface(blank, "RenderTexture");
    m_widthPixels = widthPixels;
    m_heightPixels = heightPixels;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    return true;
}

void RenderTexture::begin() {
    startDrawing(Color4B{0, 0, 0, 0}, true);
}

void RenderTexture::beginWithClear(Color4B colour) {
    startDrawing(colour, false);
}

void RenderTexture::startDrawing(Color4B clear, bool keepPicture) {
    // Begins don't nest: a second one neither clears nor restores anything, and a single end()
    // closes the picture.
    if (m_drawing) {
        log("RenderTexture: begin while already drawing; carrying on with the open picture");
        return;
    }
    m_drawing = true;
    m_renderer->beginFrame(clear);
    // The clear above has wiped the renderer, but the earlier picture is still in m_texture, which
    // changes only in end().
    if (!keepPicture) return;
    // Put the picture back unblended, so its alpha survives as it was.
    SDL_Renderer* sdl = m_renderer->sdlRenderer();
    SDL_Texture* previous = SDL_CreateTextureFromSurface(sdl, m_texture->surface());
    if (!previous) {
        log("RenderTexture: the earlier picture is lost: %s", SDL_GetError());
        return;
    }
    // Blending onto the transparent canvas would scale the colours by alpha: a red of 200 at alpha
    // 128 would come back as about 100, and darker again with each begin().
    SDL_SetTextureBlendMode(previous, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, previous, nullptr, nullptr);
    SDL_DestroyTexture(previous);
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    if (!m_drawing) {
        log("RenderTexture: visit outside begin/end draws nothing");
        return;
    }
    // Only the parent's transform is passed, because the node's visit applies its own on top;
    // passing the node's world transform would apply that twice.
    const AffineTransform parentToWorld =
        node->parent() ? node->parent()->nodeToWorldTransform() : AffineTransform::identity();
    node->visit(*m_renderer, parentToWorld);
}

void RenderTexture::end() {
    if (!m_drawing) {
        log("RenderTexture: end without begin");
        return;
    }
    // Cleared before the read-back can fail, so a failed end() still closes the picture and a
    // later begin() works.
    m_drawing = false;
    m_renderer->endFrame();
    SDL_Surface* pixels = m_renderer->readPixels();
    if (!pixels) {
        log("RenderTexture: the picture can't be read back; keeping the earlier one");
        return;
    }
    // The Texture2D object stays the same and only its surface changes, so a pointer got earlier
    // from texture() shows the new picture.
    m_texture->setSurface(pixels);
}

bool RenderTexture::saveToFile(const std::string& fileName, SavedAlpha alpha) {
    const std::string& folder = FileUtils::shared().writablePath();
    if (folder.empty()) {
        log("RenderTexture: can't save \"%s\": no writable directory is set", fileName.c_str());
        return false;
    }
    if (fileName.empty()) {
        log("RenderTexture: can't save without a file name");
        return false;
    }
    // Not a failure: the save goes on with the picture that m_texture holds.
    if (m_drawing) log("RenderTexture: saving \"%s\" while drawing: the picture of the last end()", fileName.c_str());
    const std::string path = folder + fileName;
    // Encoded completely before the file is touched, so an encoding error leaves an existing file
    // as it is.
    std::optional<std::string> png = pngBytes(m_texture->surface(), alpha);
    if (!png) {
        log("RenderTexture: saving \"%s\" failed: %s", path.c_str(), IMG_GetError());
        return false;
    }
    // A returned text is the reason for the failure; an empty optional means the file was
    // replaced.
    if (std::optional<std::string> failure = replaceFileContents(path, *png)) {
        log("RenderTexture: saving \"%s\" failed: %s", path.c_str(), failure->c_str());
        return false;
    }
    return true;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& toWorld) {
    DrawQuad quad;
    quad.texture = m_texture.get();
    // The whole texture is stretched over the content size, so changing that size scales the
    // picture. The node's colour and opacity go along as the quad's colour.
    quad.source = Rect(Point(), m_texture->size());
    quad.size = contentSize();
    quad.transform = toWorld;
    const Color3B c = color();
    quad.color = Color4B{c.r, c.g, c.b, opacity()};
    renderer.drawQuad(quad);
}

} // namespace engine
