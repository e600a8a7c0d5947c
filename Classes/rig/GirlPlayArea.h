#pragma once

#include "frame/GameLayer.h"
#include "rig/CharacterRig.h"
#include "rig/RigHost.h"

// A game in which the girl has expressions (Germs, Sewing, EatingFood,
// DressUp): the frame's GameLayer with the girl's rig beside it, and the
// game's rig operations under the names the game and its schedules use. Each
// one forwards to CharacterRig; the rig schedules RandomExpression,
// NormalExpression and CheckNormalExpression on the layer by these members.
template <class Game, GameKind kKind, RigGame kRigGame>
class GirlPlayArea : public GameLayer<Game, kKind>, public CharacterRig {
public:
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression() { playRandomExpression(); }
    // Her build, the rest pose and its re-arm, eye follow back on, and her
    // ten expressions.
    void CharacterCreate() { buildCharacter(kRigGame, RigHost::forGame(static_cast<Game*>(this))); }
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

protected:
    // RandomExpression every 3.0 s from now on: the build's first arm.
    void scheduleRandomExpression() { this->schedule(&GirlPlayArea::RandomExpression, kRandomExpressionSeconds); }
    // The result stops her random expression; a game with more to stop there
    // calls this first.
    void onGameOverStops() override { this->unschedule(&GirlPlayArea::RandomExpression); }
};
