#pragma once

#include "frame/PlayArea.h"
#include "rig/CharacterRig.h"

namespace engine {
class Scene;
}

// The eating race against the girl (levels 7, 15, 20, 28). Until the
// game's fruit and bars are built, the scene has the frame's pieces and the
// hand hint, and the tutorial is one tap: the first tap stands for the first
// fruit eaten up, which parks the hand, turns the touch off until Go and
// starts the countdown.
class EatingCompition_PlayArea : public PlayArea, public CharacterRig {
public:
    static engine::Scene* scene();
    static EatingCompition_PlayArea* create();
    GameKind gameKind() const override { return GameKind::EatingCompition; }

    // Touch begin: the ripple, the girl's eyes on the finger while no fruit
    // lies on the plate; in the tutorial, the first fruit is eaten up.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Touch move and end: the girl's eyes follow the finger and go back to
    // rest, while no fruit lies on the plate.
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // The girl (CharacterRig) without expressions: her build and rest points.
    void CharacterCreate() { buildCharacter(RigGame::EatingCompition, RigHost::forLayer(this)); }
    void CharacterPosition() { positionCharacter(); }
    // The girl starts eating a fruit, unless the round is over.
    void EatingExpressionStart();

    // The child's and the girl's fill bars; a bar above 99 ends the round.
    int childBar = 0;
    int girlBar = 0;
    unsigned char tutorialDone = 0;
    // True while the child's fruit lies on the plate; the girl's eyes then
    // keep still. Set and cleared by the child's fruit.
    bool fruitOnPlate = false;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    void onGoAfterPlayAction() override { EatingExpressionStart(); }
    bool roundGoalReached() const override { return childBar > 99 || girlBar > 99; }
    int raceChildBar() const override { return childBar; }
    int raceGirlBar() const override { return girlBar; }
};
