#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// Dressing the girl up from four wardrobe strips (levels 8, 12, 22, 31). It
// has no countdown: its initialisation builds the scene in place and starts
// the 30 s round at once. Until the wardrobe is built, the round runs from
// the build to its result with the frame's pieces.
class DressUp_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static DressUp_PlayArea* create();
    GameKind gameKind() const override { return GameKind::DressUp; }

    // The layer's init, the screen view, then the scene build in place.
    bool init() override;
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();

protected:
    void PlayAction() override;
    void onGameOverStops() override;
};
