#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"

#include <cstdio>
#include <string>

// Small pieces the germs and the sewing game build their scenes and steps
// with.
namespace CarePieces {

inline void playEffect(const char* file) {
    engine::audioEngine().playEffect(file, false);
}

// "Germs%d_Char.png" with 3: "Germs3_Char.png".
inline std::string numberedFile(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// A sprite of `file` at `point`, at the design scale, added to `parent` at `z`.
inline engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Point point, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setPosition(point);
    sprite->setScale(DesignSpace::scaleAvg);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace CarePieces
