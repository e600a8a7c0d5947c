#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// The eating race against the girl (levels 7, 15, 20, 28). Until the
// game's fruit and bars are built, the scene has the frame's pieces and the
// hand hint, and the tutorial is one tap: the first tap stands for the first
// fruit eaten up, which parks the hand, turns the touch off until Go and
// starts the countdown.
class EatingCompition_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static EatingCompition_PlayArea* create();
    GameKind gameKind() const override { return GameKind::EatingCompition; }

    // Touch begin: the ripple; in the tutorial, the first fruit is eaten up.
    void touchesBegan(const engine::TouchSet& touches) override;
    // The girl starts eating a fruit, unless the round is over.
    void EatingExpressionStart();

    // The child's and the girl's fill bars; a bar above 99 ends the round.
    int childBar = 0;
    int girlBar = 0;
    unsigned char tutorialDone = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    void onGoAfterPlayAction() override { EatingExpressionStart(); }
    bool roundGoalReached() const override { return childBar > 99 || girlBar > 99; }
    int raceChildBar() const override { return childBar; }
    int raceGirlBar() const override { return girlBar; }
};
