#include "engine/render/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// The software renderer's target and uploads: SDL's software blitters have
// fast paths (modulated, additive, scaled copies) for this format only.
constexpr Uint32 kSoftwarePixelFormat = SDL_PIXELFORMAT_ARGB8888;

// True when every pixel of the surface has alpha 255.
bool isOpaque(SDL_Surface* surface) {
    if (!surface || !surface->format->Amask) return surface != nullptr;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const Uint32 mask = surface->format->Amask;
    bool opaque = surface->format->BytesPerPixel == 4;
    for (int y = 0; opaque && y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

// A texture of the surface's pixels in kSoftwarePixelFormat, converted
// straight into the texture's own memory (no second copy of a large image
// at any time); null when the software renderer can't make it.
SDL_Texture* uploadInTargetFormat(SDL_Renderer* renderer, SDL_Surface* pixels) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, kSoftwarePixelFormat, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
    if (!texture) return nullptr;
    void* target = nullptr;
    int pitch = 0;
    bool converted = false;
    if (SDL_LockTexture(texture, nullptr, &target, &pitch) == 0) {
        if (SDL_MUSTLOCK(pixels)) SDL_LockSurface(pixels);
        converted = SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format, pixels->pixels, pixels->pitch,
                                      kSoftwarePixelFormat, target, pitch) == 0;
        if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
        SDL_UnlockTexture(texture);
    }
    if (!converted) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

PixelBlend pixelBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? PixelBlend::Additive : PixelBlend::Alpha;
}

// A pixel coordinate the blitter can take as a whole number: SDL's own int
// conversions would be undefined past this. False for NaN too.
bool withinBlitRange(float v) {
    constexpr float kLimit = 1 << 24;
    return std::fabs(v) < kLimit;
}

// The pixels of a software renderer's streaming texture, where the renderer
// keeps them, for as long as this lives: the blitter reads them there, so an
// image is kept once for both ways of drawing. Not `ok()` when the texture
// can't be locked (a texture SDL made some other way); SDL draws it then.
class LockedImage {
public:
    LockedImage(SDL_Texture* texture, int widthPixels, int heightPixels) : m_texture(texture) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
        m_image = PixelBuffer{static_cast<uint32_t*>(pixels), widthPixels, heightPixels, pitch / 4};
    }
    ~LockedImage() {
        if (m_image.pixels) SDL_UnlockTexture(m_texture);
    }
    LockedImage(const LockedImage&) = delete;
    LockedImage& operator=(const LockedImage&) = delete;

    bool ok() const { return m_image.pixels != nullptr; }
    const PixelBuffer& pixels() const { return m_image; }

private:
    SDL_Texture* m_texture;
    PixelBuffer m_image;
};

// A quad's source (texture pixels) as whole pixels.
SDL_Rect sourcePixels(const Rect& source) {
    return SDL_Rect{static_cast<int>(std::lround(source.origin.x)), static_cast<int>(std::lround(source.origin.y)),
                    static_cast<int>(std::lround(source.size.width)),
                    static_cast<int>(std::lround(source.size.height))};
}

// An opaque image drawn untinted at full opacity covers what is under it:
// blending would give the same pixels, a plain copy gets them faster.
bool drawsAsReplacement(bool opaqueImage, const DrawQuad& quad) {
    const Color4B& c = quad.color;
    return opaqueImage && quad.blend == BlendMode::Alpha && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// An empty view becomes the pixel size: a 640x480 target then has a 640x480 view and a scale of 1.
Size viewOrPixels(Size view, int widthPixels, int heightPixels) {
    if (view.width > 0 && view.height > 0) return view;
    return {static_cast<float>(widthPixels), static_cast<float>(heightPixels)};
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPixels, int heightPixels, Size view,
                                                          OffscreenDrawing drawing) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        log("Offscreen renderer: bad size %dx%d", widthPixels, heightPixels);
        return nullptr;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, kSoftwarePixelFormat);
    if (!target) {
        log("Offscreen renderer: no %dx%d surface: %s", widthPixels, heightPixels, SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(target, nullptr, 0);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        log("Offscreen renderer: %s", SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> made(
        new SdlRenderer(renderer, target, nullptr, viewOrPixels(view, widthPixels, heightPixels), true));
    made->m_blits = drawing == OffscreenDrawing::Blitter;
    return made;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, Size view) {
    if (!window) {
        log("Window renderer: no window");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        log("No accelerated renderer (%s): drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("Window renderer: %s", SDL_GetError());
        return nullptr;
    }
    // The renderer itself is asked, not the branch taken above, so the flag describes the driver
    // SDL really chose. It decides the scale mode in deviceTexture.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return std::unique_ptr<SdlRenderer>(
        new SdlRenderer(renderer, nullptr, window, viewOrPixels(view, width, height), software));
}

// The sweep counter starts at the present count: textures destroyed earlier can't be in this
// renderer's empty cache, so they are no reason for a sweep.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window, Size view, bool software)
    : m_renderer(renderer), m_target(target), m_window(window), m_view(view), m_software(software),
      m_sweptAtDestroyedCount(Texture2D::destroyedCount()) {
    updateOutputSize();
}

SdlRenderer::~SdlRenderer() {
    // The order matters. SDL_DestroyRenderer frees the textures that are left, which would make
    // the cached pointers dangle, and the target must outlive the renderer drawing into it. For a
    // window the target is null, which SDL_FreeSurface ignores.
    resetState();
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_target);
}

void SdlRenderer::updateOutputSize() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        width = m_target ? m_target->w : 1;
        height = m_target ? m_target->h : 1;
    }
    m_outputWidth = width;
    m_outputHeight = height;
    if (!m_window) {
        m_scaleX = static_cast<float>(width) / m_view.width;
        m_scaleY = static_cast<float>(height) / m_view.height;
        return;
    }
    // A window of another shape than the view shows it whole, centred, with
    // bars (left in the clear colour, which a clear paints past the viewport).
    const Rect picture = letterboxed(Size(static_cast<float>(width), static_cast<float>(height)), m_view);
    const SDL_Rect viewport{static_cast<int>(picture.origin.x), static_cast<int>(picture.origin.y),
                            std::max(static_cast<int>(picture.size.width), 1),
                            std::max(static_cast<int>(picture.size.height), 1)};
    SDL_RenderSetViewport(m_renderer, &viewport);
    m_scaleX = static_cast<float>(viewport.w) / m_view.width;
    m_scaleY = static_cast<float>(viewport.h) / m_view.height;
}

void SdlRenderer::dropStaleTextures() {
    const uint64_t destroyed = Texture2D::destroyedCount();
    // The cache is walked only if some texture was destroyed since the last sweep; in other frames
    // this is one comparison.
    if (destroyed == m_sweptAtDestroyedCount) return;
    m_sweptAtDestroyedCount = destroyed;
    for (auto it = m_deviceTextures.begin(); it != m_deviceTextures.end();) {
        // Asked by id, because the Texture2D behind a stale entry no longer exists.
        if (Texture2D::isLive(it->first)) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = m_deviceTextures.erase(it);
    }
}

// Forgets every upload. The next draw of a texture finds no entry and uploads it anew, which may
// make the texture load its pixels again.
void SdlRenderer::resetState() {
    for (auto& [id, device] : m_deviceTextures) {
        if (device.texture) SDL_DestroyTexture(device.texture);
    }
    m_deviceTextures.clear();
}

void SdlRenderer::beginFrame(Color4B clear) {
    m_drawCalls = 0;
    dropStaleTextures();
    if (m_window) updateOutputSize();
    if (m_blits) {
        settleSdlDrawing();
        PixelBuffer target = targetPixels();
        m_blitter.fill(target, {0, 0, target.width, target.height}, clear, PixelBlend::Replace);
        return;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

PixelBuffer SdlRenderer::targetPixels() const {
    return PixelBuffer{static_cast<uint32_t*>(m_target->pixels), m_target->w, m_target->h, m_target->pitch / 4};
}

void SdlRenderer::endFrame() {
    if (m_target) {
        settleSdlDrawing(); // the pixels are in m_target from here on
    } else {
        SDL_RenderPresent(m_renderer);
    }
    m_hasFrame = true;
}

const SdlRenderer::DeviceTexture* SdlRenderer::deviceTexture(const Texture2D* texture) {
    DeviceTexture& device = m_deviceTextures[texture->id()];
    if (device.version == texture->version()) return device.texture ? &device : nullptr;

    if (device.texture) SDL_DestroyTexture(device.texture);
    device = DeviceTexture{};
    device.version = texture->version();
    SDL_Surface* pixels = texture->surface();
    device.opaque = isOpaque(pixels);
    if (m_software) device.texture = uploadInTargetFormat(m_renderer, pixels);
    if (!device.texture) device.texture = SDL_CreateTextureFromSurface(m_renderer, pixels);
    if (!device.texture) {
        log("Texture \"%s\" can't be uploaded: %s", texture->fileName().c_str(), SDL_GetError());
        return nullptr;
    }
    device.widthPixels = pixels->w;
    device.heightPixels = pixels->h;
    if (!m_software) SDL_SetTextureScaleMode(device.texture, SDL_ScaleModeLinear);
    // Our copy is all that drawing needs; an image's pixels can be loaded
    // again should another renderer want them.
    texture->releaseReloadablePixels();
    return &device;
}

void SdlRenderer::settleSdlDrawing() {
    if (!m_sdlPending) return;
    SDL_RenderFlush(m_renderer);
    m_sdlPending = false;
}

void SdlRenderer::prepareTexture(SDL_Texture* texture, Color4B modulation, BlendMode blend) {
    SDL_SetTextureColorMod(texture, modulation.r, modulation.g, modulation.b);
    SDL_SetTextureAlphaMod(texture, modulation.a);
    SDL_SetTextureBlendMode(texture, sdlBlend(blend));
}

// Same for the renderer's draw state, which beginFrame leaves at no blending and the clear colour.
void SdlRenderer::prepareSolid(Color4B colour, BlendMode blend) {
    SDL_SetRenderDrawBlendMode(m_renderer, sdlBlend(blend));
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
}

void SdlRenderer::drawQuad(const DrawQuad& quad) {
    // Counted before any test, so quads that turn out empty or have no usable texture are
    // included.
    ++m_drawCalls;
    // Written as a negation so that a NaN size is turned away too.
    if (!(quad.size.width > 0 && quad.size.height > 0)) return;
    const DeviceTexture* device = nullptr;
    DrawQuad clipped = quad;
    if (quad.texture) {
        device = deviceTexture(quad.texture);
        if (!device) return;
        // Both ways of drawing take the same part of the texture.
        const Size pixels(static_cast<float>(device->widthPixels), static_cast<float>(device->heightPixels));
        if (quad.source.size.width > 0 && quad.source.size.height > 0) {
            // A 100x100 source at the origin of a 64x64 texture becomes 64x64 and still fills the
            // whole quad.
            clipped.source = clipSourceToTexture(quad.source, pixels);
            // Testing the width is enough: the clipped source is either empty or positive on both
            // sides.
            if (clipped.source.size.width <= 0) return;
        } else {
            clipped.source = Rect(Point(), pixels);
        }
    }
    // An exact half turn also has b and c at zero. It goes the copy way, where its negative a and
    // d become two flips.
    if (quad.transform.b == 0 && quad.transform.c == 0) {
        drawQuadAsCopy(clipped, device);
    } else {
        drawQuadAsGeometry(clipped, device);
    }
}

void SdlRenderer::drawQuadAsCopy(const DrawQuad& quad, const DeviceTexture* device) {
    const AffineTransform& t = quad.transform;
    // Edges snapped to whole pixels so that tiles meet without gaps.
    const float x0 = std::round(pixelX(t.tx));
    const float x1 = std::round(pixelX(t.a * quad.size.width + t.tx));
    const float y0 = std::round(pixelY(t.ty));
    const float y1 = std::round(pixelY(t.d * quad.size.height + t.ty));
    // A negative scale mirrors the image just as a flip does; both cancel out.
    const bool flipHorizontal = quad.flipX != (t.a < 0);
    const bool flipVertical = quad.flipY != (t.d < 0);
    if (blitQuad(quad, device, x0, y0, x1, y1, flipHorizontal, flipVertical)) return;

    const SDL_FRect dst{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    if (dst.w <= 0 || dst.h <= 0) return;
    m_sdlPending = m_target != nullptr;
    if (!device) {
        prepareSolid(quad.color, quad.blend);
        SDL_RenderFillRectF(m_renderer, &dst);
        return;
    }
    SDL_Texture* texture = device->texture;
    SDL_Rect src{0, 0, device->widthPixels, device->heightPixels};
    if (quad.source.size.width > 0 && quad.source.size.height > 0) src = sourcePixels(quad.source);
    prepareTexture(texture, quad.color, quad.blend);
    if (drawsAsReplacement(device->opaque, quad)) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    if (!flipHorizontal && !flipVertical) {
        SDL_RenderCopyF(m_renderer, texture, &src, &dst);
        return;
    }
    const int flags = (flipHorizontal ? SDL_FLIP_HORIZONTAL : 0) | (flipVertical ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(m_renderer, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flags));
}

// Offscreen, the blitter draws the copy or fill itself; false leaves it to SDL.
bool SdlRenderer::blitQuad(const DrawQuad& quad, const DeviceTexture* device, float x0, float y0, float x1, float y1,
                           bool flipHorizontal, bool flipVertical) {
    if (!m_blits || !withinBlitRange(x0) || !withinBlitRange(y0) || !withinBlitRange(x1) || !withinBlitRange(y1))
        return false;
    const PixelRect rect{static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)),
                         static_cast<int>(std::fabs(x1 - x0)), static_cast<int>(std::fabs(y1 - y0))};
    if (rect.w <= 0 || rect.h <= 0) return true;
    settleSdlDrawing();
    PixelBuffer target = targetPixels();
    if (!device) {
        m_blitter.fill(target, rect, quad.color, pixelBlend(quad.blend));
        return true;
    }
    PixelRect source{0, 0, device->widthPixels, device->heightPixels};
    if (quad.source.size.width > 0 && quad.source.size.height > 0) {
        const SDL_Rect r = sourcePixels(quad.source);
        source = {r.x, r.y, r.w, r.h};
    }
    const LockedImage image(device->texture, device->widthPixels, device->heightPixels);
    if (!image.ok()) return false;
    const PixelBlend blend = drawsAsReplacement(device->opaque, quad) ? PixelBlend::Replace : pixelBlend(quad.blend);
    m_blitter.copy(target, image.pixels(), source, rect, quad.color, blend, flipHorizontal, flipVertical);
    return true;
}

// Offscreen, the blitter draws a turned image's two triangles itself; false
// leaves them to SDL. (SDL draws a pair that makes an upright rectangle as a
// copy instead, so such pairs are left to it.)
bool SdlRenderer::blitTriangles(const DrawQuad& quad, const DeviceTexture& device, const SDL_Vertex (&vertices)[4],
                                const int (&indices)[6]) {
    if (!m_blits) return false;
    PixelBlitter::Corner corners[4];
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& v = vertices[i];
        if (!withinBlitRange(v.position.x) || !withinBlitRange(v.position.y)) return false;
        const auto unit = [](float c) { return c >= 0 && c <= 1; }; // false for NaN too
        if (!unit(v.tex_coord.x) || !unit(v.tex_coord.y)) return false;
        // As SDL takes them: each truncated to a whole pixel.
        corners[i] = {static_cast<int>(v.position.x), static_cast<int>(v.position.y),
                      static_cast<int>(v.tex_coord.x * static_cast<float>(device.widthPixels)),
                      static_cast<int>(v.tex_coord.y * static_cast<float>(device.heightPixels))};
    }
    const bool quarterTurn = quad.transform.a == 0 && quad.transform.d == 0;
    if (!quarterTurn) {
        // Corners top-left, top-right, bottom-left, bottom-right.
        const auto upright = [](auto x, auto y) {
            return (x(0) == x(2) && x(1) == x(3) && y(0) == y(1) && y(2) == y(3)) ||
                   (x(0) == x(1) && x(2) == x(3) && y(0) == y(2) && y(1) == y(3));
        };
        if (upright([&](int i) { return vertices[i].position.x; }, [&](int i) { return vertices[i].position.y; }) ||
            upright([&](int i) { return corners[i].x; }, [&](int i) { return corners[i].y; }))
            return false;
    }
    const LockedImage image(device.texture, device.widthPixels, device.heightPixels);
    if (!image.ok()) return false;
    settleSdlDrawing();
    PixelBuffer target = targetPixels();
    for (int first = 0; first < 6; first += 3) {
        const PixelBlitter::Corner triangle[3] = {corners[indices[first]], corners[indices[first + 1]],
                                                  corners[indices[first + 2]]};
        m_blitter.triangle(target, image.pixels(), triangle, quad.color, pixelBlend(quad.blend));
    }
    return true;
}

void SdlRenderer::drawQuadAsGeometry(const DrawQuad& quad, const DeviceTexture* device) {
    const AffineTransform& t = quad.transform;
    const float w = quad.size.width;
    const float h = quad.size.height;
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    if (device && quad.source.size.width > 0 && quad.source.size.height > 0) {
        const float texW = static_cast<float>(device->widthPixels);
        const float texH = static_cast<float>(device->heightPixels);
        u0 = quad.source.minX() / texW;
        u1 = quad.source.maxX() / texW;
        vTop = quad.source.minY() / texH;
        vBottom = quad.source.maxY() / texH;
    }
    if (quad.flipX) std::swap(u0, u1);
    if (quad.flipY) std::swap(vTop, vBottom);

    const SDL_Color colour = sdlColor(quad.color);
    auto vertex = [&](float x, float y, float u, float v) {
        const Point p = t.apply({x, y});
        return SDL_Vertex{SDL_FPoint{pixelX(p.x), pixelY(p.y)}, colour, SDL_FPoint{u, v}};
    };
    // Node-space corners: top-left, top-right, bottom-left, bottom-right.
    const SDL_Vertex vertices[4] = {vertex(0, h, u0, vTop), vertex(w, h, u1, vTop), vertex(0, 0, u0, vBottom),
                                    vertex(w, 0, u1, vBottom)};
    static const int indices[6] = {0, 1, 2, 1, 3, 2};
    if (device && blitTriangles(quad, *device, vertices, indices)) return;
    SDL_Texture* texture = nullptr;
    m_sdlPending = m_target != nullptr;
    if (device) {
        texture = device->texture;
        // The tint travels in the vertex colours.
        prepareTexture(texture, Color4B{255, 255, 255, 255}, quad.blend);
    } else {
        prepareSolid(quad.color, quad.blend);
    }
    if (t.a == 0 && t.d == 0) {
        // Turned by a quarter: the quad is upright on screen, and SDL's
        // software renderer turns such triangle pairs into plain copies that
        // lose the quarter turn. One triangle per call keeps them triangles.
        SDL_RenderGeometry(m_renderer, texture, vertices, 4, indices, 3);
        SDL_RenderGeometry(m_renderer, texture, vertices, 4, indices + 3, 3);
        return;
    }
    SDL_RenderGeometry(m_renderer, texture, vertices, 4, indices, 6);
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                                BlendMode blend) {
    ++m_drawCalls;
    if (count % 3 != 0) {
        log("drawTriangles: %zu vertices is not a multiple of 3; the rest is skipped", count);
        count -= count % 3;
    }
    if (!vertices || count == 0) return;
    SDL_Texture* sdlTexture = nullptr;
    m_sdlPending = m_target != nullptr;
    if (texture) {
        const DeviceTexture* device = deviceTexture(texture);
        if (!device) return;
        sdlTexture = device->texture;
        prepareTexture(sdlTexture, Color4B{255, 255, 255, 255}, blend);
    } else {
        prepareSolid(Color4B{255, 255, 255, 255}, blend);
    }
    m_vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const DrawVertex& v = vertices[i];
        m_vertices[i] = SDL_Vertex{SDL_FPoint{pixelX(v.position.x), pixelY(v.position.y)}, sdlColor(v.color),
                                   SDL_FPoint{v.texCoord.x, v.texCoord.y}};
    }
    SDL_RenderGeometry(m_renderer, sdlTexture, m_vertices.data(), static_cast<int>(count), nullptr, 0);
}

SDL_Surface* SdlRenderer::readPixels() const {
    // endFrame sets m_hasFrame for windows too, so the target has to be tested as well.
    if (!m_target || !m_hasFrame) return nullptr;
    // (endFrame has flushed what SDL drew.)
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, m_outputWidth, m_outputHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!copy) return nullptr;
    // Rows are written at the copy's own pitch, which may be wider than the pixels need.
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels, copy->pitch) != 0) {
        log("Reading the frame failed: %s", SDL_GetError());
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

bool SdlRenderer::savePng(const std::string& path) {
    if (!m_target) {
        log("savePng \"%s\": a window renderer keeps no frame pixels", path.c_str());
        return false;
    }
    if (!m_hasFrame) {
        log("savePng \"%s\": no frame has been drawn yet", path.c_str());
        return false;
    }
    SDL_Surface* frame = readPixels();
    if (!frame) return false;
    // A screen has no alpha: the picture is written without it, as what the
    // player sees. (Blending leaves the target's own alpha a little under 255.)
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    // Freed before the result is tested, so both ways out release it.
    SDL_FreeSurface(frame);
    if (!opaque) {
        log("savePng \"%s\" failed: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(opaque, path.c_str()) == 0;
    if (!saved) log("savePng \"%s\" failed: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(opaque);
    return saved;
}

} // namespace engine
