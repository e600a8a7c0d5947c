#include "frame/TouchRipple.h"

#include "engine/actions/Actions.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kRippleFrames = {"Touch_1.png", "Touch_2.png", "Touch_3.png", "Touch_4.png"};
constexpr const char* kRestingFrame = "Touch_4.png";

} // namespace

void TouchRipple::buildTouchRipple(engine::Node* layer) {
    rippleSprite = engine::Sprite::create(kRestingFrame);
    rippleSprite->setPosition(DesignSpace::parkingPoint);
    rippleSprite->setScale(DesignSpace::scaleAvg);
    layer->addChild(rippleSprite, kZOrder);
}

void TouchRipple::playTouchRipple(engine::Point point) {
    if (!rippleSprite) return;
    rippleSprite->stopAllActions();
    rippleSprite->setPosition(point);
    // Only the image changes here: the box keeps the size of the frame shown
    // before, which is what a hit test right after the touch sees.
    rippleSprite->setTexture(engine::TextureCache::shared().addImage(kRestingFrame));
    rippleAnimation.reset(engine::Animation::create(kSecondsPerFrame));
    for (const char* frame : kRippleFrames)
        rippleAnimation->addFrameWithFileName(frame);
    rippleAnimate.reset(engine::Animate::create(rippleAnimation.get()));
    rippleSprite->runAction(engine::Sequence::create({static_cast<engine::FiniteTimeAction*>(rippleAnimate.get())}));
}
