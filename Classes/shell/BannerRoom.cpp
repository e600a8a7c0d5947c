/*
 * Turns a remaining-height percentage into a vertical scale and applies it to the running scene or
 * to one layer. A report writes the two globals, ScalePixels and IsScaleWithAnimation, and then
 * has the scene scaled; the layer operations read the same globals whenever they are called, so
 * they work from the last percentage reported. Text goes through parsePercent first, because
 * report itself does not check the range.
 */
#include "shell/BannerRoom.h"

#include "engine/actions/ScaleActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "shell/demoClass.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;

namespace {

constexpr const char* kGravityBottomKey = "Ad_Gravity_Bottom";
constexpr const char* kScaleRatioKey = "Scale_Ratio";

// The fixed edge of the scene: the middle of its bottom edge (the banner at
// the top), or of its top edge when the banner sits at the bottom.
constexpr engine::Point kBottomEdgeAnchor{0.5f, 0.0f};
constexpr engine::Point kTopEdgeAnchor{0.5f, 1.0f};

} // namespace

std::optional<int> BannerRoom::parsePercent(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Any value past the range is refused, so digits stop counting once it is
    // passed: no overflow can wrap a huge number back into range.
    long value = 0;
    bool anyDigit = false;
    bool beyondRange = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        anyDigit = true;
        if (!beyondRange) {
            value = value * 10 + (text[i] - '0');
            // For "4294967297" the value stops at 429; the remaining digits are stepped over
            // without being added.
            if (value > maxPercent) beyondRange = true;
        }
    }
    // "0", "-5" and "+" give nothing, while "+7" and "007" both give 7.
    if (!anyDigit || negative || beyondRange || value < minPercent) return std::nullopt;
    return static_cast<int>(value);
}

void BannerRoom::report(int percent) {
    IsScaleWithAnimation = true;
    // A report of 50 stores 49, which verticalScale turns into 0.49 + 0.01 = 0.5. The assignment
    // must precede the scaling call, which works from ScalePixels.
    ScalePixels = static_cast<float>(percent - 1);
    demoClass::ScaleMyView_Global();
    engine::log("%d View Scale", percent);
}

float BannerRoom::verticalScale() {
    // Float quotient, double sum, back to float: 90 gives 0.9f, 100 exactly 1.
    return static_cast<float>(static_cast<double>(ScalePixels / 100) + 0.01);
}

void BannerRoom::ScaleMyView_Global() {
    engine::SettingsStore& store = engine::settingsStore();
    engine::Scene* scene = engine::Director::shared().runningScene();

    float scale = 0.0f;
    engine::Point anchor;
    if (store.getBool(kGravityBottomKey)) {
        anchor = kTopEdgeAnchor;
        scale = verticalScale();
    } else {
        engine::log("Scale :e %f", static_cast<double>(ScalePixels));
        anchor = kBottomEdgeAnchor;
        scale = std::fabs(verticalScale());
    }
    engine::log("Scale : %f", static_cast<double>(scale));
    // Without a scene nothing is stored under "Scale_Ratio"; ScalePixels keeps the reported value.
    if (!scene) {
        engine::log("Banner scale not applied: no scene is running");
        return;
    }
    scene->setAnchorPoint(anchor);

    // An exact comparison, so repeating a percentage on a scene already at that scale starts no
    // action and writes no setting.
    if (scale != scene->scaleY()) {
        scene->runAction(engine::ScaleTo::create(scaleDurationSeconds, 1.0f, scale));
        store.setFloat(kScaleRatioKey, scale);
        store.flush();
        engine::log("Scale : %f", static_cast<double>(store.getFloat(kScaleRatioKey)));
    }
}

void BannerRoom::ScaleLayerInit(engine::Node* layer) {
    if (!layer) return;
    layer->setAnchorPoint(kBottomEdgeAnchor);
    // Does not add the 0.01 of verticalScale: after a report of 90 the layer stands at 0.89.
    layer->setScaleY(static_cast<float>(std::abs(static_cast<int>(ScalePixels))) / 100.0f);
    IsScaleWithAnimation = false;
}

void BannerRoom::ScaleLayerAnimated(engine::Node* layer, engine::Point anchor) {
    // The flag is used up by the first layer that gets here, so further calls do nothing until the
    // next report.
    if (!layer || !IsScaleWithAnimation) return;
    layer->setAnchorPoint(anchor);
    const float scale = static_cast<float>(std::abs(static_cast<int>(ScalePixels))) / 100.0f;
    layer->runAction(engine::ScaleTo::create(scaleDurationSeconds, 1.0f, scale));
    IsScaleWithAnimation = false;
}
