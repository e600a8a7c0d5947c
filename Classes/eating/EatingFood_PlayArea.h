#pragma once

#include "frame/PlayArea.h"
#include "rig/CharacterRig.h"

namespace engine {
class Scene;
}

// Feeding the girl the food she wishes for (levels 6, 14, 19, 32). Until
// the game's shelves and wishes are built, the scene has the frame's pieces
// and the hand hint, and the tutorial is one tap: the first tap stands for
// the tutorial's food reaching the girl, which starts the countdown.
class EatingFood_PlayArea : public PlayArea, public CharacterRig {
public:
    static engine::Scene* scene();
    static EatingFood_PlayArea* create();
    GameKind gameKind() const override { return GameKind::EatingFood; }

    // Touch begin: the ripple, the girl's eyes on the finger; in the
    // tutorial, the food reaches the girl.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Touch move: the girl's eyes follow the finger.
    void touchesMoved(const engine::TouchSet& touches) override;
    // Touch end: the girl's eyes back to rest, and last her random
    // expression re-armed.
    void touchesEnded(const engine::TouchSet& touches) override;
    // Its first call (the tutorial's food eaten) starts the countdown; later
    // calls show the next wished food.
    void Think_Fruit_Generate();
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();
    // The girl (CharacterRig): her build, the rest pose and its re-arm, eye
    // follow back on, and her ten expressions.
    void CharacterCreate() { buildCharacter(RigGame::EatingFood, RigHost::forGame(this)); }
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

    // 1 once the tutorial's food has been eaten.
    unsigned char tutorialDone = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    void onGameOverStops() override;
};
