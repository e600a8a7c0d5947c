#pragma once

#include "frame/PlayArea.h"
#include "rig/CharacterRig.h"

namespace engine {
class Scene;
}

// Killing germs, wiping dust and spraying clothes (levels 2, 16, 21, 26).
// Until the game's own objects are built, the scene has the frame's pieces:
// the countdown starts 2.0 s after the build and the round runs to its
// result; the task flags decide the early finish and the stars.
class Germs_PlayArea : public PlayArea, public CharacterRig {
public:
    static engine::Scene* scene();
    static Germs_PlayArea* create();
    GameKind gameKind() const override { return GameKind::Germs; }

    // Touch begin and move: the girl's eyes follow the finger.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    // Every touch end: the girl's eyes back to rest, the early finish once all
    // three tasks are done, and last the girl's random expression re-armed.
    void touchesEnded(const engine::TouchSet& touches) override;
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();
    // The girl (CharacterRig): her build, the rest pose and its re-arm, eye
    // follow back on, and her ten expressions.
    void CharacterCreate() { buildCharacter(RigGame::Germs, RigHost::forGame(this)); }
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

    // Task flags, 0 or 1, never cleared once set.
    unsigned char germsCleared = 0;
    unsigned char dustCleaned = 0;
    unsigned char sprayDone = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    // The germ voices while germs remain, and the start voice at the first tick.
    void onTickBeforeClockSound() override;
    void onTickAfterClockSound() override;
    void onGameOverStops() override;
    bool allTasksDone() const override;
};
