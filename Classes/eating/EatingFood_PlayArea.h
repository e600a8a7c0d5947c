#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// Feeding the girl the food she wishes for (levels 6, 14, 19, 32). Until
// the game's shelves and wishes are built, the scene has the frame's pieces
// and the hand hint, and the tutorial is one tap: the first tap stands for
// the tutorial's food reaching the girl, which starts the countdown.
class EatingFood_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static EatingFood_PlayArea* create();
    GameKind gameKind() const override { return GameKind::EatingFood; }

    // Touch begin: the ripple; in the tutorial, the food reaches the girl.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Its first call (the tutorial's food eaten) starts the countdown; later
    // calls show the next wished food.
    void Think_Fruit_Generate();
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();

    // 1 once the tutorial's food has been eaten.
    unsigned char tutorialDone = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    void onGameOverStops() override;
};
