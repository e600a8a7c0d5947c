#pragma once

#include "engine/render/PixelBlit.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

// Renderer on SDL2's 2D API. Quads without rotation or shear are drawn as
// plain copies (SDL's software renderer blits those several times faster than
// geometry); rotated or sheared quads and triangle lists as geometry. The
// offscreen renderer draws its fills and copies itself (PixelBlitter, the same
// pixels as SDL's, faster) straight into its surface, and leaves geometry to SDL.
// Texture pixels are uploaded on first use and again when their version()
// changes; after an upload the decoded pixels of an image are freed (the
// texture loads them again when asked). Uploads of textures that no longer
// exist are dropped at the next beginFrame. A DrawQuad with an empty source
// draws the whole texture.
class SdlRenderer final : public Renderer {
public:
    // How an offscreen renderer draws its fills and copies: by its own
    // blitter, or by SDL's renderer alone (to compare the two: the pixels
    // are the same, the time is not).
    enum class OffscreenDrawing { Blitter, SdlOnly };

    // Software renderer drawing into its own RGBA surface of the given pixel
    // size (headless screenshots, render textures). `view` is the design size
    // mapped onto it; empty means one point per pixel. Null (with a log line)
    // when SDL can't create it. Needs no video device.
    static std::unique_ptr<SdlRenderer> createOffscreen(int widthPixels, int heightPixels, Size view = {},
                                                        OffscreenDrawing drawing = OffscreenDrawing::Blitter);
    // Renderer for a window (not owned; it must outlive the renderer):
    // accelerated where the machine has one, else software. Every frame the
    // design size is fitted into the window's current output size with its
    // shape kept: centred, with bars of the clear colour where the shapes
    // differ (engine::letterboxed).
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, Size view);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Size viewSize() const override { return m_view; }
    void beginFrame(Color4B clear) override;
    void drawQuad(const DrawQuad& quad) override;
    void drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                       BlendMode blend) override;
    void endFrame() override;
    bool savePng(const std::string& path) override;
    void resetState() override;
    std::size_t drawCallCount() const override { return m_drawCalls; }

    // Offscreen: a copy of the last finished frame (RGBA, upright, caller owns).
    // Null for a window renderer or before the first finished frame.
    SDL_Surface* readPixels() const;
    bool isOffscreen() const { return m_target != nullptr; }
    bool isSoftware() const { return m_software; }
    int outputWidthPixels() const { return m_outputWidth; }
    int outputHeightPixels() const { return m_outputHeight; }
    // Textures currently uploaded (tests, stats).
    std::size_t cachedTextureCount() const { return m_deviceTextures.size(); }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }

private:
    struct DeviceTexture {
        SDL_Texture* texture = nullptr; // null: the upload failed (logged once)
        uint64_t version = 0;
        int widthPixels = 0;
        int heightPixels = 0;
        bool opaque = false; // every alpha 255
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window, Size view, bool software);
    void updateOutputSize();
    void dropStaleTextures();
    const DeviceTexture* deviceTexture(const Texture2D* texture);
    void drawQuadAsCopy(const DrawQuad& quad, const DeviceTexture* device);
    bool blitQuad(const DrawQuad& quad, const DeviceTexture* device, float x0, float y0, float x1, float y1,
                  bool flipHorizontal, bool flipVertical);
    void drawQuadAsGeometry(const DrawQuad& quad, const DeviceTexture* device);
    bool blitTriangles(const DrawQuad& quad, const DeviceTexture& device, const SDL_Vertex (&vertices)[4],
                       const int (&indices)[6]);
    // Offscreen: what SDL has been asked to draw is in the target's pixels
    // before the blitter draws over them.
    void settleSdlDrawing();
    PixelBuffer targetPixels() const; // offscreen only
    void prepareTexture(SDL_Texture* texture, Color4B modulation, BlendMode blend);
    void prepareSolid(Color4B colour, BlendMode blend);
    // Design point to output pixel.
    float pixelX(float x) const { return x * m_scaleX; }
    float pixelY(float y) const { return (m_view.height - y) * m_scaleY; }

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_target = nullptr; // offscreen only, owned
    SDL_Window* m_window = nullptr;  // not owned
    Size m_view;
    bool m_software = false;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    float m_scaleX = 1;
    float m_scaleY = 1;
    bool m_hasFrame = false;
    std::size_t m_drawCalls = 0;
    uint64_t m_sweptAtDestroyedCount = 0;
    std::unordered_map<uint64_t, DeviceTexture> m_deviceTextures; // by Texture2D::id()
    std::vector<SDL_Vertex> m_vertices;                           // scratch for drawTriangles
    PixelBlitter m_blitter;                                       // offscreen: fills and copies straight into m_target
    bool m_sdlPending = false;                                    // offscreen: SDL has drawn since the last flush
    bool m_blits = false; // offscreen and drawing its fills and copies with m_blitter
};

} // namespace engine
