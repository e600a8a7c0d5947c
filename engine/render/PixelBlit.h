#pragma once

#include "engine/base/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

// 32-bit pixels with alpha in the top byte, then red, green and blue (SDL's
// ARGB8888); rows `pitchPixels` apart. Not owned.
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

enum class PixelBlend {
    Replace,  // the source's pixels as they are
    Alpha,    // source over target by the source's alpha
    Additive, // source times its alpha added to the target
};

// Fills and copies for the software renderer's own target. They give the
// very pixels SDL's software renderer gives for the same calls, rounding
// included (tests compare both on every path), so pictures don't change with
// the way they are drawn; they are several times faster because a row is
// blended four pixels at a time and a copy picks its blend once, not per
// pixel. The target's alpha is kept as SDL keeps it.
class PixelBlitter {
public:
    // `rect` is clipped to the target. `colour` is straight (not
    // premultiplied) alpha.
    void fill(PixelBuffer& target, PixelRect rect, Color4B colour, PixelBlend blend);

    // Draws `sourceRect` of `source` into `targetRect` (which may be of
    // another size: nearest pixels, as SDL picks them) tinted by
    // `modulation` (255 in every channel: untinted). Parts outside either
    // buffer are clipped as SDL clips them. A flip mirrors the picture in
    // its rect.
    void copy(PixelBuffer& target, const PixelBuffer& source, PixelRect sourceRect, PixelRect targetRect,
              Color4B modulation, PixelBlend blend, bool flipX = false, bool flipY = false);

    // One corner of a textured triangle: a target pixel corner and the
    // source pixel drawn there, as whole numbers.
    struct Corner {
        int x = 0;
        int y = 0;
        int u = 0;
        int v = 0;
    };
    // Fills the triangle's pixels (those whose middles lie inside it; of two
    // triangles sharing an edge, one takes its pixels) with the source's
    // pixels, each picked by its place between the corners, tinted by
    // `modulation`. Corners outside the source are held to its edges.
    void triangle(PixelBuffer& target, const PixelBuffer& source, const Corner (&corners)[3], Color4B modulation,
                  PixelBlend blend);

private:
    std::vector<uint32_t> m_row;     // one row to blend: a scaled copy's, a triangle's span, a fill's colour
    std::vector<int> m_sourceColumn; // source column of each target column
};

} // namespace engine
