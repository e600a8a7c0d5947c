#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
}

// Killing germs, wiping dust and spraying clothes (levels 2, 16, 21, 26).
// Until the game's own objects are built, the scene has the frame's pieces:
// the countdown starts 2.0 s after the build and the round runs to its
// result; the task flags decide the early finish and the stars.
class Germs_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static Germs_PlayArea* create();
    GameKind gameKind() const override { return GameKind::Germs; }

    // Every touch end: the early finish once all three tasks are done.
    void touchesEnded(const engine::TouchSet& touches) override;
    // The girl's random expression, every 3.0 s while a round runs.
    void RandomExpression();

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
