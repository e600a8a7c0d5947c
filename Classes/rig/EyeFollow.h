#pragma once

#include "engine/base/Geometry.h"

class CharacterRig;

// The girl looks at the finger: both eyeballs shift toward the touch, the
// face container a little toward it and the back-of-head container the same
// amount away from it, which reads as a small turn of the head. No timer and
// no action: the touch handlers set the positions at once, through the
// CharacterRig's eye-follow steps.
class EyeFollow {
public:
    // Eyeball offset per point of finger offset from the gaze centre.
    static constexpr float kEyeballGain = 0.025f;
    // Face and back container offset per point of finger offset.
    static constexpr float kContainerGain = 0.01f;

    // (384 × designScaleX × H / W, 512 × designScaleY), W × H the window read
    // now: (512, 512) on the 768 × 1024 screen, so its x is not the middle.
    static engine::Point gazeCentre();

    // With d = touchPoint − gaze centre, in this order: Eyeball_L and
    // Eyeball_R at their rest + 0.025 d, backLayer at −(rest + 0.01 d),
    // faceLayer at rest + 0.01 d.
    static void followPose(CharacterRig& rig, engine::Point touchPoint);
    // Eyeball_L, Eyeball_R, backLayer and faceLayer at their rest points.
    static void restPose(CharacterRig& rig);
};
