#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// Spraying, ironing and folding clothes (levels 5, 10, 24, 27). Until the
// game's own steps are built, the scene has the frame's pieces and the hand
// hint: the countdown starts 2.0 s after the build and the round runs to its
// result; the garment flags decide the early finish.
class Iron_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static Iron_PlayArea* create();
    GameKind gameKind() const override { return GameKind::Iron; }

    // Every touch end: the early finish once all garments are folded.
    void touchesEnded(const engine::TouchSet& touches) override;

    static constexpr int kGarmentCount = 14;
    // 1 once a garment's last fold is done (1 from the build when it takes no part).
    unsigned char garmentDone[kGarmentCount] = {};

protected:
    bool BuildScene() override;
    void PlayAction() override;
    bool allTasksDone() const override;
};
