#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"

#include <cstdio>
#include <string>

// Helpers every game's scene build and steps are made of: sound effects,
// sprites at the design scale, and the numbered names of images, sounds and
// labels ("Germs%d_Char.png", "Score : %d").
namespace SceneHelpers {

// An effect played once; null plays nothing.
inline void playEffect(const char* file) {
    if (file) engine::audioEngine().playEffect(file, false);
}
// A looped effect. Its id is not kept: it ends when all effects are stopped.
inline void loopEffect(const char* file) {
    if (file) engine::audioEngine().playEffect(file, true);
}
inline void stopAllEffects() {
    engine::audioEngine().stopAllEffects();
}

// A sprite of `file` at `point`, at the design scale, added to `parent` at `z`.
inline engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Point point, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(point);
    sprite->setScale(DesignSpace::scaleAvg);
    parent->addChild(sprite, z);
    return sprite;
}

// A text from a format with one %d, or with two. The formats are the game's
// own constants, never outside input.
inline std::string formatNumber(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
inline std::string formatNumbers(const char* format, int first, int second) {
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

} // namespace SceneHelpers
