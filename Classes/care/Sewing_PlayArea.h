#pragma once

#include "frame/PlayArea.h"
#include "rig/CharacterRig.h"

namespace engine {
class Scene;
}

// Stitching torn spots along arrow paths, then stickers (levels 4, 13, 18,
// 30). Until the game's own objects are built, the scene has the frame's
// pieces and the hand hint: the countdown starts 3.0 s after the build and
// the round runs to its result; the spot flags decide the early finish.
class Sewing_PlayArea : public PlayArea, public CharacterRig {
public:
    static engine::Scene* scene();
    static Sewing_PlayArea* create();
    GameKind gameKind() const override { return GameKind::Sewing; }

    // Closes the sticker picker; with all spots stitched it ends the round
    // early. Also GameOverAction's first step.
    void SewingClothesThumb_Hide();
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();
    // The girl (CharacterRig): her build, the rest pose and its re-arm, eye
    // follow back on, and her ten expressions.
    void CharacterCreate() { buildCharacter(RigGame::Sewing, RigHost::forGame(this)); }
    void CharacterPosition() { positionCharacter(); }
    void NormalExpression() { playExpression(RigExpression::Normal); }
    void CheckNormalExpression() { enableEyeFollow(); }
    void HappyExpression() { playExpression(RigExpression::Happy); }
    void SadExpression() { playExpression(RigExpression::Sad); }
    void TiredExpression() { playExpression(RigExpression::Tired); }
    void HitExpression() { playExpression(RigExpression::Hit); }
    void LeftEyeExpression() { playExpression(RigExpression::LeftEye); }
    void RightEyeExpression() { playExpression(RigExpression::RightEye); }
    void BlinkingEyeExpression() { playExpression(RigExpression::BlinkingEye); }
    void ConfusedExpression() { playExpression(RigExpression::Confused); }
    void LeftEyeCloseExpression() { playExpression(RigExpression::LeftEyeClose); }
    void RightEyeCloseExpression() { playExpression(RigExpression::RightEyeClose); }

    // The girl's eyes follow the finger; the touch end brings them back to
    // rest and re-arms her random expression.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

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
