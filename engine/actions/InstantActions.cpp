/*
 * Small actions that set one node property, plus a delay. Values given to init are stored and
 * written to the target in update, which ignores progress, so a repeated update writes the same
 * value again. Without a target, update does nothing.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

Show* Show::create() {
    return createObject<Show>();
}

void Show::update(float) {
    if (Node* node = target()) node->setVisible(true);
}

Hide* Hide::create() {
    return createObject<Hide>();
}

void Hide::update(float) {
    if (Node* node = target()) node->setVisible(false);
}

Place* Place::create(Point position) {
    return createObject<Place>(position);
}

bool Place::init(Point position) {
    m_position = position;
    return true;
}

void Place::update(float) {
    if (Node* node = target()) node->setPosition(m_position);
}

FlipX* FlipX::create(bool flip) {
    return createObject<FlipX>(flip);
}

bool FlipX::init(bool flip) {
    m_flip = flip;
    return true;
}

// The cast yields null for a missing target as well as for a node that is not a sprite, so one
// test covers both.
void FlipX::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target())) sprite->setFlipX(m_flip);
}

FlipY* FlipY::create(bool flip) {
    return createObject<FlipY>(flip);
}

bool FlipY::init(bool flip) {
    m_flip = flip;
    return true;
}

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target())) sprite->setFlipY(m_flip);
}

DelayTime* DelayTime::create(float durationSeconds) {
    return createObject<DelayTime>(durationSeconds);
}

} // namespace engine
