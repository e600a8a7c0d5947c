#pragma once

#include "frame/PlayArea.h"
#include "rig/CharacterRig.h"

namespace engine {
class ParticleSystem;
class Scene;
} // namespace engine

// Dressing the girl up from four wardrobe strips (levels 8, 12, 22, 31). It
// has no countdown: its initialisation builds the scene in place and starts
// the 30 s round at once. Until the wardrobe is built, the round runs from
// the build to its result with the frame's pieces.
class DressUp_PlayArea : public PlayArea, public CharacterRig {
public:
    static engine::Scene* scene();
    static DressUp_PlayArea* create();
    GameKind gameKind() const override { return GameKind::DressUp; }

    // The layer's init, the screen view, then the scene build in place.
    bool init() override;
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();
    // The girl (CharacterRig): her build, the rest pose and its re-arm, eye
    // follow back on, and her ten expressions.
    void CharacterCreate() { buildCharacter(RigGame::DressUp, RigHost::forGame(this)); }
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

    // The touch handlers are the frame's head and the eye follow alone.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // "Dressup_bg_particle.plist" over the background; null when the file is missing.
    engine::ParticleSystem* backgroundParticles = nullptr;

protected:
    void PlayAction() override;
    void onGameOverStops() override;
};
