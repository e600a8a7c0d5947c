#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"

#include <string>

// Small pieces the garment games' builds and steps share.
namespace care {

// A sprite of `file` at `point`, design scale, added to `layer` at `z`.
inline engine::Sprite* addSprite(engine::Node* layer, const std::string& file, engine::Point point, int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(point);
    sprite->setScale(DesignSpace::scaleAvg);
    layer->addChild(sprite, z);
    return sprite;
}

// Effects once, looped (its id is not kept: it ends when all effects stop),
// and all of them stopped.
inline void play(const char* file) {
    engine::audioEngine().playEffect(file, false);
}
inline void loop(const char* file) {
    engine::audioEngine().playEffect(file, true);
}
inline void stopAllEffects() {
    engine::audioEngine().stopAllEffects();
}

} // namespace care
