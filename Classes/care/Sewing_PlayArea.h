#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// Stitching torn spots along arrow paths, then stickers (levels 4, 13, 18,
// 30). Until the game's own objects are built, the scene has the frame's
// pieces and the hand hint: the countdown starts 3.0 s after the build and
// the round runs to its result; the spot flags decide the early finish.
class Sewing_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static Sewing_PlayArea* create();
    GameKind gameKind() const override { return GameKind::Sewing; }

    // Closes the sticker picker; with all spots stitched it ends the round
    // early. Also GameOverAction's first step.
    void SewingClothesThumb_Hide();
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();

    static constexpr int kSpotCount = 5;
    // 1 once the stitching of that torn spot is finished.
    unsigned char spotDone[kSpotCount] = {};

protected:
    bool BuildScene() override;
    void PlayAction() override;
    void onGameOverFirstStep() override { SewingClothesThumb_Hide(); }
    void onGameOverStops() override;
    bool allTasksDone() const override;
};
