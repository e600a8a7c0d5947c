#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string_view>

namespace engine {
class Node;
}

// The last banner-room percentage the Java part reported, minus 1; 100.0
// until the first report.
extern float ScalePixels;
// Set by every banner-room report. Only the scenes' own banner operations
// (ScaleLayerAnimated) read and clear it.
extern bool IsScaleWithAnimation;

// The room an ad banner takes: the Java part reports what percentage of the
// screen height remains, and the running scene shrinks vertically to it,
// with one edge fixed. The scale belongs to the scene object that was running
// at the report; the next scene comes in at full height.
class BannerRoom {
public:
    // The leading decimal number of `text` as the C library's atoi reads it
    // (leading white space, an optional sign, digits; "90.5" reads 90), when
    // it lies in 1-100. Nothing for text without digits, a number outside
    // 1-100, or one too big for an int.
    static std::optional<int> parsePercent(std::string_view text);

    // A valid report of `percent` (1-100): sets IsScaleWithAnimation and
    // ScalePixels, applies them to the running scene (ScaleMyView_Global) and
    // logs "%d View Scale".
    static void report(int percent);

    // Applies ScalePixels to the running scene: anchors it at the middle of
    // its bottom edge (or of its top edge when "Ad_Gravity_Bottom" is true)
    // and, when its vertical scale differs, runs a 0.5 s scale-to and stores
    // "Scale_Ratio".
    static void ScaleMyView_Global();

    // The vertical scale a percentage report gives, ScalePixels / 100 + 0.01
    // (the quotient in float, the sum in double): n / 100 for a percentage n.
    static float verticalScale();

    // The scenes' own banner operations, kept for the scene classes: set the
    // layer's anchor to the middle of its bottom edge and its vertical scale
    // to |ScalePixels truncated| / 100 at once, clearing IsScaleWithAnimation;
    // or, only while IsScaleWithAnimation is set, run a 0.5 s scale-to there
    // with `anchor` as the fixed point, clearing the flag.
    static void ScaleLayerInit(engine::Node* layer);
    static void ScaleLayerAnimated(engine::Node* layer, engine::Point anchor = {0.5f, 0.0f});

    // The percentages that act.
    static constexpr int minPercent = 1;
    static constexpr int maxPercent = 100;
    // Seconds of the scale-to that a report runs.
    static constexpr float scaleDurationSeconds = 0.5f;
};
