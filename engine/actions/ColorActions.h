#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

#include <cstdint>

namespace engine {

// Fades the node's opacity (0-255) from its value at start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float durationSeconds, int opacity);
    bool init(float durationSeconds, int opacity);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    // A fade from a fixed opacity (fade in and out) rather than the current one.
    bool initFromTo(float durationSeconds, int fromOpacity, int toOpacity);

private:
    bool m_fromCurrent = true;
    uint8_t m_fixedFrom = 0;
    uint8_t m_to = 255;
    float m_from = 0.0f;
};

// Fades from fully transparent to fully opaque (it starts from 0 whatever the
// node's opacity).
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float durationSeconds);
    bool init(float durationSeconds) { return initFromTo(durationSeconds, 0, 255); }
};

// Fades from fully opaque to fully transparent (it starts from 255 whatever
// the node's opacity).
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float durationSeconds);
    bool init(float durationSeconds) { return initFromTo(durationSeconds, 255, 0); }
};

// Tints the node's colour from its value at start to (r, g, b), 0-255 each.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float durationSeconds, int red, int green, int blue);
    bool init(float durationSeconds, int red, int green, int blue);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    Color3B m_to;
    Color3B m_from;
};

} // namespace engine
