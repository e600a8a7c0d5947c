#include "engine/render/PixelBlit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr uint32_t alphaOf(uint32_t p) {
    return p >> 24;
}
constexpr uint32_t redOf(uint32_t p) {
    return (p >> 16) & 0xff;
}
constexpr uint32_t greenOf(uint32_t p) {
    return (p >> 8) & 0xff;
}
constexpr uint32_t blueOf(uint32_t p) {
    return p & 0xff;
}
constexpr uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// How a row of source pixels meets the target. Which one a copy takes, and
// its rounding, follow SDL: an untinted blend by per-pixel alpha has its own
// blitter (weights out of 256, opaque and clear pixels exact); every other
// copy goes through the general one (tint, then premultiply, then blend,
// each divided by 255).
enum class RowKernel { Copy, PixelAlpha, General };

struct RowBlend {
    RowKernel kernel = RowKernel::General;
    bool modulateColour = false;
    bool modulateAlpha = false;
    PixelBlend blend = PixelBlend::Alpha;
    uint32_t r = 255, g = 255, b = 255, a = 255; // the tint
};

#if defined(__SSE2__)
// Four pixels at a time: each pixel's channels widened to 16-bit lanes, two
// pixels to a register, in memory order (blue, green, red, alpha).
namespace sse {

inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// floor(x / 255) in each 16-bit lane, x up to 255 * 255.
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's alpha in all four of its lanes.
inline __m128i spreadAlpha(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// 16-bit lanes: 0 in the colour lanes, `alpha` in the alpha lanes.
inline __m128i alphaLanes(short alpha) {
    return _mm_set_epi16(alpha, 0, 0, 0, alpha, 0, 0, 0);
}

// The untinted blend by per-pixel alpha: weights out of 256.
inline __m128i pixelAlpha(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i pairs = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i a = half == 0 ? _mm_unpacklo_epi32(pairs, pairs) : _mm_unpackhi_epi32(pairs, pairs);
        const __m128i sw = half == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
        const __m128i dw = half == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
        const __m128i sourceWeight = _mm_or_si128(a, alphaLanes(255));
        const __m128i targetWeight = _mm_xor_si128(a, _mm_set1_epi16(255));
        out[half] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sw, sourceWeight), 8),
                                  _mm_srli_epi16(_mm_mullo_epi16(dw, targetWeight), 8));
    }
    __m128i blended = _mm_packus_epi16(out[0], out[1]);
    blended = _mm_or_si128(_mm_andnot_si128(opaque, blended), _mm_and_si128(opaque, s));
    return _mm_or_si128(_mm_andnot_si128(clear, blended), _mm_and_si128(clear, d));
}

// Tint, premultiply, blend: as rowGeneral, per lane.
inline __m128i general(__m128i s, __m128i d, __m128i tint, bool tinted, PixelBlend blend) {
    const __m128i zero = _mm_setzero_si128();
    __m128i premultiplied[2];
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        __m128i sw = half == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
        if (tinted) sw = div255(_mm_mullo_epi16(sw, tint));
        if (blend == PixelBlend::Replace) {
            out[half] = sw;
            continue;
        }
        const __m128i a = spreadAlpha(sw);
        const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLanes(-1), a), alphaLanes(255));
        premultiplied[half] = div255(_mm_mullo_epi16(sw, weight));
        if (blend == PixelBlend::Alpha) {
            const __m128i dw = half == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
            out[half] = _mm_add_epi16(premultiplied[half], div255(_mm_mullo_epi16(inverse, dw)));
        }
    }
    if (blend == PixelBlend::Additive) {
        // Saturating adds of the colours; the target keeps its alpha.
        const __m128i colours = _mm_packus_epi16(_mm_andnot_si128(alphaLanes(-1), premultiplied[0]),
                                                 _mm_andnot_si128(alphaLanes(-1), premultiplied[1]));
        return _mm_adds_epu8(colours, d);
    }
    return _mm_packus_epi16(out[0], out[1]);
}

} // namespace sse
#endif

void rowCopy(uint32_t* target, const uint32_t* source, int count) {
    std::memcpy(target, source, static_cast<std::size_t>(count) * sizeof(uint32_t));
}

void rowPixelAlpha(uint32_t* target, const uint32_t* source, int count) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
        sse::store(target + i, sse::pixelAlpha(sse::load(source + i), sse::load(target + i)));
#endif
    for (; i < count; ++i) {
        const uint32_t s = source[i];
        const uint32_t alpha = alphaOf(s);
        if (alpha == 0) continue;
        if (alpha == 255) {
            target[i] = s;
            continue;
        }
        const uint32_t d = target[i];
        const uint32_t inverse = 255 - alpha;
        auto mix = [alpha, inverse](uint32_t sc, uint32_t dc) {
            return std::min<uint32_t>((sc * alpha >> 8) + (dc * inverse >> 8), 255);
        };
        target[i] = pack(std::min<uint32_t>((alpha * 255 >> 8) + (alphaOf(d) * inverse >> 8), 255),
                         mix(redOf(s), redOf(d)), mix(greenOf(s), greenOf(d)), mix(blueOf(s), blueOf(d)));
    }
}

void rowGeneral(uint32_t* target, const uint32_t* source, int count, const RowBlend& how) {
    const bool blending = how.blend != PixelBlend::Replace;
    int i = 0;
#if defined(__SSE2__)
    {
        // A channel left untinted is tinted by 255, which changes nothing.
        const auto lane = [](bool on, uint32_t v) { return static_cast<short>(on ? v : 255); };
        const short b = lane(how.modulateColour, how.b), g = lane(how.modulateColour, how.g),
                    r = lane(how.modulateColour, how.r), a = lane(how.modulateAlpha, how.a);
        const __m128i tint = _mm_set_epi16(a, r, g, b, a, r, g, b);
        const bool tinted = how.modulateColour || how.modulateAlpha;
        for (; i + 4 <= count; i += 4)
            sse::store(target + i, sse::general(sse::load(source + i), sse::load(target + i), tint, tinted, how.blend));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t s = source[i];
        uint32_t sr = redOf(s), sg = greenOf(s), sb = blueOf(s), sa = alphaOf(s);
        if (how.modulateColour) {
            sr = sr * how.r / 255;
            sg = sg * how.g / 255;
            sb = sb * how.b / 255;
        }
        if (how.modulateAlpha) sa = sa * how.a / 255;
        if (!blending) {
            target[i] = pack(sa, sr, sg, sb);
            continue;
        }
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        const uint32_t d = target[i];
        uint32_t dr = redOf(d), dg = greenOf(d), db = blueOf(d), da = alphaOf(d);
        if (how.blend == PixelBlend::Alpha) {
            dr = sr + (255 - sa) * dr / 255;
            dg = sg + (255 - sa) * dg / 255;
            db = sb + (255 - sa) * db / 255;
            da = sa + (255 - sa) * da / 255;
        } else {
            dr = std::min<uint32_t>(sr + dr, 255);
            dg = std::min<uint32_t>(sg + dg, 255);
            db = std::min<uint32_t>(sb + db, 255);
        }
        target[i] = pack(da, dr, dg, db);
    }
}

void blendRow(uint32_t* target, const uint32_t* source, int count, const RowBlend& how) {
    switch (how.kernel) {
    case RowKernel::Copy:
        rowCopy(target, source, count);
        return;
    case RowKernel::PixelAlpha:
        rowPixelAlpha(target, source, count);
        return;
    case RowKernel::General:
        rowGeneral(target, source, count, how);
        return;
    }
}

RowBlend rowBlendFor(Color4B modulation, PixelBlend blend, bool scaled) {
    RowBlend how;
    how.blend = blend;
    how.r = modulation.r;
    how.g = modulation.g;
    how.b = modulation.b;
    how.a = modulation.a;
    how.modulateColour = (modulation.r & modulation.g & modulation.b) != 255;
    how.modulateAlpha = modulation.a != 255;
    const bool tinted = how.modulateColour || how.modulateAlpha;
    if (!tinted && blend == PixelBlend::Replace) {
        how.kernel = RowKernel::Copy;
    } else if (!tinted && blend == PixelBlend::Alpha && !scaled) {
        how.kernel = RowKernel::PixelAlpha;
    } else {
        how.kernel = RowKernel::General;
    }
    return how;
}

PixelRect intersect(PixelRect a, PixelRect b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool isEmpty(PixelRect r) {
    return r.w <= 0 || r.h <= 0;
}

uint32_t* rowOf(PixelBuffer& buffer, int y) {
    return buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.pitchPixels;
}
const uint32_t* rowOf(const PixelBuffer& buffer, int y) {
    return buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.pitchPixels;
}

// Nearest source index of each of `targetCount` target pixels over
// `sourceCount` source pixels: steps of 16.16 fixed point from half a step.
uint32_t scaleStep(int sourceCount, int targetCount) {
    return static_cast<uint32_t>((static_cast<uint64_t>(sourceCount) << 16) / static_cast<uint64_t>(targetCount));
}

// A scaled index held inside its `count`: the steps stay inside for any
// image smaller than 65536 pixels a side, and larger ones must not read past it.
int withinCount(uint32_t index, int count) {
    return static_cast<int>(std::min<uint32_t>(index, static_cast<uint32_t>(count - 1)));
}

// Triangles are set out on a grid of half pixels, so that a pixel's middle
// is a whole point of it.
constexpr int kHalfPixelBits = 1;

struct GridPoint {
    int64_t x = 0;
    int64_t y = 0;
};

// Twice the signed area of (a, b, c); positive when the three turn clockwise
// on the screen (y down).
int64_t crossProduct(GridPoint a, GridPoint b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Pixels whose middles lie on a top or left edge belong to the triangle;
// those on the other edges to its neighbour.
bool isTopLeft(GridPoint a, GridPoint b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t floorDiv(int64_t a, int64_t b) { // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [first, last] to the x where weight + step * x + bias >= 0.
void keepInside(int64_t weight, int64_t step, int64_t bias, int64_t& first, int64_t& last) {
    const int64_t need = -(weight + bias); // step * x >= need
    if (step == 0) {
        if (need > 0) last = first - 1;
    } else if (step > 0) {
        first = std::max(first, -floorDiv(-need, step));
    } else {
        last = std::min(last, floorDiv(-need, -step));
    }
}

// A source coordinate that moves linearly along a row, divided by the
// triangle's area at each step without a division: quotient and remainder
// are carried.
struct SteppedQuotient {
    int64_t quotient = 0;
    int64_t remainder = 0;
    int64_t quotientStep = 0;
    int64_t remainderStep = 0;
    int64_t divisor = 1;

    SteppedQuotient(int64_t start, int64_t step, int64_t area) : divisor(area) {
        quotient = floorDiv(start, area);
        remainder = start - quotient * area;
        quotientStep = floorDiv(step, area);
        remainderStep = step - quotientStep * area;
    }
    void advance() {
        quotient += quotientStep;
        remainder += remainderStep;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
};

} // namespace

void PixelBlitter::fill(PixelBuffer& target, PixelRect rect, Color4B colour, PixelBlend blend) {
    const PixelRect area = intersect(rect, {0, 0, target.width, target.height});
    if (isEmpty(area)) return;
    const uint32_t pixel = pack(colour.a, colour.r, colour.g, colour.b);
    if (blend == PixelBlend::Replace) {
        for (int y = area.y; y < area.y + area.h; ++y)
            std::fill_n(rowOf(target, y) + area.x, area.w, pixel);
        return;
    }
    // Blended as a copy of an image of the one colour is: SDL's fills and
    // general copies round alike.
    m_row.assign(static_cast<std::size_t>(area.w), pixel);
    const RowBlend how = rowBlendFor(Color4B{255, 255, 255, 255}, blend, true);
    for (int y = area.y; y < area.y + area.h; ++y)
        blendRow(rowOf(target, y) + area.x, m_row.data(), area.w, how);
}

void PixelBlitter::copy(PixelBuffer& target, const PixelBuffer& source, PixelRect sourceRect, PixelRect targetRect,
                        Color4B modulation, PixelBlend blend, bool flipX, bool flipY) {
    // The source part is cut to the image without moving the target rect.
    sourceRect = intersect(sourceRect, {0, 0, source.width, source.height});
    if (isEmpty(sourceRect) || isEmpty(targetRect)) return;
    const PixelRect visible = intersect(targetRect, {0, 0, target.width, target.height});
    if (isEmpty(visible)) return;
    const int skipX = visible.x - targetRect.x;
    const int skipY = visible.y - targetRect.y;

    const bool scaled = sourceRect.w != targetRect.w || sourceRect.h != targetRect.h;
    const bool flipped = flipX || flipY;
    if (!scaled && !flipped) {
        const RowBlend how = rowBlendFor(modulation, blend, false);
        for (int j = 0; j < visible.h; ++j) {
            const uint32_t* from = rowOf(source, sourceRect.y + skipY + j) + sourceRect.x + skipX;
            blendRow(rowOf(target, visible.y + j) + visible.x, from, visible.w, how);
        }
        return;
    }

    // Scaled or mirrored. A scaled copy that lies wholly on the target is
    // blended while it is scaled. One that crosses an edge, or is mirrored, is
    // first scaled whole (and mirrored) and then copied at its size: its
    // pixels are those of the whole picture, cut, blended as an unscaled
    // copy's.
    const bool inside = targetRect.x >= 0 && targetRect.y >= 0 && targetRect.x + targetRect.w <= target.width &&
                        targetRect.y + targetRect.h <= target.height;
    const RowBlend how = rowBlendFor(modulation, blend, inside && !flipped);
    const uint32_t stepX = scaleStep(sourceRect.w, targetRect.w);
    const uint32_t stepY = scaleStep(sourceRect.h, targetRect.h);
    m_sourceColumn.resize(static_cast<std::size_t>(visible.w));
    for (int i = 0; i < visible.w; ++i) {
        const int column = flipX ? targetRect.w - 1 - (skipX + i) : skipX + i;
        const uint32_t position = stepX / 2 + static_cast<uint32_t>(column) * stepX;
        m_sourceColumn[static_cast<std::size_t>(i)] = sourceRect.x + withinCount(position >> 16, sourceRect.w);
    }
    m_row.resize(static_cast<std::size_t>(visible.w));
    int rowInBuffer = -1;
    for (int j = 0; j < visible.h; ++j) {
        const int line = flipY ? targetRect.h - 1 - (skipY + j) : skipY + j;
        const uint32_t position = stepY / 2 + static_cast<uint32_t>(line) * stepY;
        const int sourceRow = sourceRect.y + withinCount(position >> 16, sourceRect.h);
        // Scaled up, neighbouring rows come from one source row: picked once.
        if (sourceRow != rowInBuffer) {
            const uint32_t* from = rowOf(source, sourceRow);
            for (int i = 0; i < visible.w; ++i)
                m_row[static_cast<std::size_t>(i)] = from[m_sourceColumn[static_cast<std::size_t>(i)]];
            rowInBuffer = sourceRow;
        }
        blendRow(rowOf(target, visible.y + j) + visible.x, m_row.data(), visible.w, how);
    }
}

void PixelBlitter::triangle(PixelBuffer& target, const PixelBuffer& source, const Corner (&corners)[3],
                            Color4B modulation, PixelBlend blend) {
    if (source.width <= 0 || source.height <= 0) return;
    GridPoint d[3];
    int64_t u[3];
    int64_t v[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = {static_cast<int64_t>(corners[i].x) << kHalfPixelBits, static_cast<int64_t>(corners[i].y)
                                                                          << kHalfPixelBits};
        u[i] = corners[i].u;
        v[i] = corners[i].v;
    }
    int64_t area = crossProduct(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return;

    // A source edge reached by a corner is the last pixel, not one past it.
    const auto pullInLastPixel = [](int64_t(&c)[3]) {
        const int64_t low = std::min({c[0], c[1], c[2]});
        const int64_t high = std::max({c[0], c[1], c[2]});
        if (high <= low) return;
        for (int64_t& value : c)
            if (value == high) --value;
    };
    pullInLastPixel(u);
    pullInLastPixel(v);

    // The pixels of the corners' bounding box that lie on the target.
    const int64_t minX = std::min({d[0].x, d[1].x, d[2].x}) >> kHalfPixelBits;
    const int64_t maxX = std::max({d[0].x, d[1].x, d[2].x}) >> kHalfPixelBits;
    const int64_t minY = std::min({d[0].y, d[1].y, d[2].y}) >> kHalfPixelBits;
    const int64_t maxY = std::max({d[0].y, d[1].y, d[2].y}) >> kHalfPixelBits;
    const int64_t boxX = std::max<int64_t>(minX, 0);
    const int64_t boxY = std::max<int64_t>(minY, 0);
    const int64_t boxRight = std::min<int64_t>(maxX, target.width);
    const int64_t boxBottom = std::min<int64_t>(maxY, target.height);
    if (boxRight <= boxX || boxBottom <= boxY) return;

    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area *= sign;
    // Weights of the corners at the middle of the box's first pixel, and
    // their steps a pixel right and a pixel down.
    const int64_t px = (boxX << kHalfPixelBits) + (1 << kHalfPixelBits) / 2;
    const int64_t py = (boxY << kHalfPixelBits) + (1 << kHalfPixelBits) / 2;
    int64_t rowWeight[3] = {sign * crossProduct(d[1], d[2], px, py), sign * crossProduct(d[2], d[0], px, py),
                            sign * crossProduct(d[0], d[1], px, py)};
    const int64_t stepRight[3] = {sign * ((d[1].y - d[2].y) << kHalfPixelBits),
                                  sign * ((d[2].y - d[0].y) << kHalfPixelBits),
                                  sign * ((d[0].y - d[1].y) << kHalfPixelBits)};
    const int64_t stepDown[3] = {sign * ((d[2].x - d[1].x) << kHalfPixelBits),
                                 sign * ((d[0].x - d[2].x) << kHalfPixelBits),
                                 sign * ((d[1].x - d[0].x) << kHalfPixelBits)};
    const int64_t bias[3] = {isTopLeft(d[1], d[2], clockwise) ? 0 : -1, isTopLeft(d[2], d[0], clockwise) ? 0 : -1,
                             isTopLeft(d[0], d[1], clockwise) ? 0 : -1};

    // Source coordinate = (w0 * c0 + w1 * c1 + w2 * c2) / area, written with
    // the third weight taken as the rest of the area.
    const int64_t uStep = stepRight[0] * (u[0] - u[2]) + stepRight[1] * (u[1] - u[2]);
    const int64_t vStep = stepRight[0] * (v[0] - v[2]) + stepRight[1] * (v[1] - v[2]);
    const RowBlend how = rowBlendFor(modulation, blend, true);
    const int64_t width = boxRight - boxX;
    m_row.resize(static_cast<std::size_t>(width));
    for (int64_t y = boxY; y < boxBottom; ++y) {
        int64_t first = 0;
        int64_t last = width - 1;
        for (int i = 0; i < 3; ++i)
            keepInside(rowWeight[i], stepRight[i], bias[i], first, last);
        if (first <= last) {
            const int64_t w0 = rowWeight[0] + first * stepRight[0];
            const int64_t w1 = rowWeight[1] + first * stepRight[1];
            SteppedQuotient su(w0 * (u[0] - u[2]) + w1 * (u[1] - u[2]) + u[2] * area, uStep, area);
            SteppedQuotient sv(w0 * (v[0] - v[2]) + w1 * (v[1] - v[2]) + v[2] * area, vStep, area);
            const int count = static_cast<int>(last - first + 1);
            for (int i = 0; i < count; ++i) {
                const int64_t column = std::clamp<int64_t>(su.quotient, 0, source.width - 1);
                const int64_t line = std::clamp<int64_t>(sv.quotient, 0, source.height - 1);
                m_row[static_cast<std::size_t>(i)] = rowOf(source, static_cast<int>(line))[column];
                su.advance();
                sv.advance();
            }
            blendRow(rowOf(target, static_cast<int>(y)) + boxX + first, m_row.data(), count, how);
        }
        for (int i = 0; i < 3; ++i)
            rowWeight[i] += stepDown[i];
    }
}

} // namespace engine
