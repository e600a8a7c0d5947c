/*
 * Turns a touch point into positions for four nodes of the rig. Every position is worked out from
 * the stored rest points, not from where the node is now, so repeated calls do not add up and one
 * rest call undoes them.
 */
#include "rig/EyeFollow.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "rig/CharacterRig.h"

engine::Point EyeFollow::gazeCentre() {
    engine::Size window = engine::Director::shared().winSize();
    // Keeps the division by the width below from dividing by zero.
    if (window.width <= 0.0f || window.height <= 0.0f) window = {DesignSpace::width, DesignSpace::height};
    return {384.0f * DesignSpace::scaleX * window.height / window.width, 512.0f * DesignSpace::scaleY};
}

void EyeFollow::followPose(CharacterRig& rig, engine::Point touchPoint) {
    const engine::Point d = touchPoint - gazeCentre();
    const RestPositions& rest = rig.restPositions;
    // A touch 100 points right of the centre shifts each eyeball 2.5 points right.
    rig.eyeballL->setPosition(rest[RigPart::EyeballL] + d * kEyeballGain);
    rig.eyeballR->setPosition(rest[RigPart::EyeballR] + d * kEyeballGain);
    rig.backLayer->setPosition(-(rest.backLayer + d * kContainerGain));
    rig.faceLayer->setPosition(rest.faceLayer + d * kContainerGain);
}

void EyeFollow::restPose(CharacterRig& rig) {
    const RestPositions& rest = rig.restPositions;
    rig.eyeballL->setPosition(rest[RigPart::EyeballL]);
    rig.eyeballR->setPosition(rest[RigPart::EyeballR]);
    rig.backLayer->setPosition(rest.backLayer);
    rig.faceLayer->setPosition(rest.faceLayer);
}
