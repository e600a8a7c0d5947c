#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

// The four-frame ripple ("Touch_%d.png", 1 to 4, 0.05 s a frame) played where
// a touch begins. One sprite per game layer, parked outside the screen until
// the first touch. Right after a touch its bounding box is the touch's hit
// area: the size of the frame it showed before, centred on the new point
// (the animation shows its first frame only at the next engine update).
class TouchRipple {
public:
    static constexpr int kZOrder = 50;
    static constexpr float kSecondsPerFrame = 0.05f;

    // "Touch_4.png" at (10000, 10000), scale 1.0, added to the layer at z 50.
    void buildTouchRipple(engine::Node* layer);
    // Restarts the ripple at `point` from its first frame.
    void playTouchRipple(engine::Point point);

    engine::Sprite* rippleSprite = nullptr;
    // The animation and action of the last touch (null before the first).
    engine::RefPtr<engine::Animation> rippleAnimation;
    engine::RefPtr<engine::Action> rippleAnimate;
};
