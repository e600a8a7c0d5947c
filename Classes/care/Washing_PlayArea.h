#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// Loading, washing, drying and unloading the washing machine (levels 3, 11,
// 23, 29). Until the game's own steps are built, the scene has the frame's
// pieces and the hand hint: the countdown starts from the build, the score
// falls one point a tick from 200, and the round runs to its result.
class Washing_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static Washing_PlayArea* create();
    GameKind gameKind() const override { return GameKind::Washing; }

    // Every touch end: the early finish once all garments are unloaded.
    void touchesEnded(const engine::TouchSet& touches) override;

    static constexpr int kGarmentCount = 14;
    // 1 once a garment is out of the machine (1 from the build when it takes no part).
    unsigned char garmentDone[kGarmentCount] = {};

protected:
    bool BuildScene() override;
    void PlayAction() override;
    // The first tick speaks the door line; every tick takes a point.
    void onTickBeforeClockSound() override;
    void onTickEnd() override;
    bool allTasksDone() const override;
};
