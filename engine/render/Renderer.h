#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace engine {

class Texture2D;

enum class BlendMode { Alpha, Additive };

// One textured rectangle. `transform` maps node space (origin bottom-left of
// the quad, units of `size`) to design space (origin bottom-left).
struct DrawQuad {
    const Texture2D* texture = nullptr; // null draws a solid box in `color`
    Rect source;                        // texture pixels, origin top-left of the image; empty: all of it
    Size size;                          // quad size in node space
    AffineTransform transform;
    Color4B color{255, 255, 255, 255}; // tint and opacity
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

// The part of `source` (texture pixels) that lies on a texture of
// `textureSize`; empty when none does. A source larger than its texture (a
// sprite whose texture was swapped for a smaller image) draws the part the
// image covers over the whole quad.
inline Rect clipSourceToTexture(Rect source, Size textureSize) {
    const float x0 = std::max(source.minX(), 0.0f);
    const float y0 = std::max(source.minY(), 0.0f);
    const float x1 = std::min(source.maxX(), textureSize.width);
    const float y1 = std::min(source.maxY(), textureSize.height);
    if (!(x1 > x0) || !(y1 > y0)) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

struct DrawVertex {
    Point position; // design space
    Point texCoord; // 0..1 over the whole texture, origin top-left
    Color4B color{255, 255, 255, 255};
};

// Draws a frame. Design space (viewSize points, origin bottom-left) is mapped
// onto the output pixels with an exact fit and y flipped.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual Size viewSize() const = 0;
    virtual void beginFrame(Color4B clear) = 0;
    virtual void drawQuad(const DrawQuad& quad) = 0;
    // `count` is a multiple of 3; texture may be null (solid colours).
    virtual void drawTriangles(const Texture2D* texture, const DrawVertex* vertices, std::size_t count,
                               BlendMode blend) = 0;
    // Presents (window) or keeps the pixels (software).
    virtual void endFrame() = 0;
    // Opaque PNG (no alpha, as on a screen) of the last finished frame. False
    // when this renderer keeps no pixels or the file can't be written.
    virtual bool savePng(const std::string& path) = 0;
    // The GL context was re-created: drop cached device state.
    virtual void resetState() = 0;
    // Number of quads/triangle batches drawn in the last frame (tests, stats).
    virtual std::size_t drawCallCount() const = 0;
};

// Draws nothing; keeps count of draw calls.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Size view = {768, 1024}) : m_view(view) {}
    Size viewSize() const override { return m_view; }
    void beginFrame(Color4B) override { m_calls = 0; }
    void drawQuad(const DrawQuad&) override { ++m_calls; }
    void drawTriangles(const Texture2D*, const DrawVertex*, std::size_t, BlendMode) override { ++m_calls; }
    void endFrame() override {}
    bool savePng(const std::string&) override { return false; }
    void resetState() override {}
    std::size_t drawCallCount() const override { return m_calls; }

private:
    Size m_view;
    std::size_t m_calls = 0;
};

} // namespace engine
