/*
 * Interval actions that blend a node's opacity or colour between two 8-bit endpoints. init clamps
 * and stores the end values, startWithTarget settles the start values, and update writes the blend
 * for the given progress. Nothing accumulates between updates, so the same progress gives the same
 * result in whatever order updates arrive.
 */
#include "engine/actions/ColorActions.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A 0-255 channel value from the caller; out of range is logged and clamped.
uint8_t channelArgument(int value, const char* actionName) {
    if (value < 0 || value > 255) {
        log("%s: %d is outside 0-255; clamped", actionName, value);
        value = std::clamp(value, 0, 255);
    }
    return static_cast<uint8_t>(value);
}

// Between `from` and `to` at `progress`; eases may overshoot, so clamped.
uint8_t blendChannel(float from, float to, float progress) {
    float v = std::round(from + (to - from) * progress);
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

} // namespace

// --- Fades ----------------------------------------------------------------------

FadeTo* FadeTo::create(float durationSeconds, int opacity) {
    return createObject<FadeTo>(durationSeconds, opacity);
}

bool FadeTo::init(float durationSeconds, int opacity) {
    m_fromCurrent = true;
    m_to = channelArgument(opacity, "FadeTo");
    return initWithDuration(durationSeconds);
}

bool FadeTo::initFromTo(float durationSeconds, int fromOpacity, int toOpacity) {
    m_fromCurrent = false;
    m_fixedFrom = channelArgument(fromOpacity, "FadeTo");
    m_to = channelArgument(toOpacity, "FadeTo");
    return initWithDuration(durationSeconds);
}

// The current opacity is read at start, not at creation, so a fade later in a sequence begins from
// what earlier actions left. Fixed fades keep m_fixedFrom instead.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = m_fixedFrom;
    if (m_fromCurrent && target) m_from = target->opacity();
}

void FadeTo::update(float progress) {
    if (Node* node = target()) node->setOpacity(blendChannel(m_from, m_to, progress));
}

FadeIn* FadeIn::create(float durationSeconds) {
    return createObject<FadeIn>(durationSeconds);
}

FadeOut* FadeOut::create(float durationSeconds) {
    return createObject<FadeOut>(durationSeconds);
}

// --- Tint -----------------------------------------------------------------------

TintTo* TintTo::create(float durationSeconds, int red, int green, int blue) {
    return createObject<TintTo>(durationSeconds, red, green, blue);
}

bool TintTo::init(float durationSeconds, int red, int green, int blue) {
    m_to = {channelArgument(red, "TintTo"), channelArgument(green, "TintTo"), channelArgument(blue, "TintTo")};
    return initWithDuration(durationSeconds);
}

// The start colour is captured again on each run, so a repeated tint begins from the colour the
// node has by then.
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_from = target->color();
}

void TintTo::update(float progress) {
    Node* node = target();
    if (!node) return;
    node->setColor({blendChannel(m_from.r, m_to.r, progress), blendChannel(m_from.g, m_to.g, progress),
                    blendChannel(m_from.b, m_to.b, progress)});
}

} // namespace engine
