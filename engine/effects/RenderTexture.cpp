#include "engine/effects/RenderTexture.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {

SDL_Surface* transparentSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) SDL_FillRect(surface, nullptr, 0);
    return surface;
}

} // namespace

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
    if (m_drawing) {
        log("RenderTexture: begin while already drawing; carrying on with the open picture");
        return;
    }
    m_drawing = true;
    m_renderer->beginFrame(clear);
    if (!keepPicture) return;
    // Put the picture back unblended, so its alpha survives as it was.
    SDL_Renderer* sdl = m_renderer->sdlRenderer();
    SDL_Texture* previous = SDL_CreateTextureFromSurface(sdl, m_texture->surface());
    if (!previous) {
        log("RenderTexture: the earlier picture is lost: %s", SDL_GetError());
        return;
    }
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
    const AffineTransform parentToWorld =
        node->parent() ? node->parent()->nodeToWorldTransform() : AffineTransform::identity();
    node->visit(*m_renderer, parentToWorld);
}

void RenderTexture::end() {
    if (!m_drawing) {
        log("RenderTexture: end without begin");
        return;
    }
    m_drawing = false;
    m_renderer->endFrame();
    SDL_Surface* pixels = m_renderer->readPixels();
    if (!pixels) {
        log("RenderTexture: the picture can't be read back; keeping the earlier one");
        return;
    }
    m_texture->setSurface(pixels);
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    const std::string& folder = FileUtils::shared().writablePath();
    if (folder.empty()) {
        log("RenderTexture: can't save \"%s\": no writable directory is set", fileName.c_str());
        return false;
    }
    if (fileName.empty()) {
        log("RenderTexture: can't save without a file name");
        return false;
    }
    if (m_drawing) log("RenderTexture: saving \"%s\" while drawing: the picture of the last end()", fileName.c_str());
    const std::string path = folder + fileName;
    if (IMG_SavePNG(m_texture->surface(), path.c_str()) != 0) {
        log("RenderTexture: saving \"%s\" failed: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& toWorld) {
    DrawQuad quad;
    quad.texture = m_texture.get();
    quad.source = Rect(Point(), m_texture->size());
    quad.size = contentSize();
    quad.transform = toWorld;
    const Color3B c = color();
    quad.color = Color4B{c.r, c.g, c.b, opacity()};
    renderer.drawQuad(quad);
}

} // namespace engine
