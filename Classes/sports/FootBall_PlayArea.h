#pragma once

#include "frame/PlayArea.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

// The football throw-and-catch game (level 17) on the round frame.
// Until its throwers and throws are built, the scene has the frame's pieces,
// the sky and background, the hand hint and the starter ball: the first tap
// on the starter ball starts the countdown, and the round runs to its result.
class FootBall_PlayArea : public PlayArea {
public:
    static engine::Scene* scene();
    static FootBall_PlayArea* create();
    GameKind gameKind() const override { return GameKind::FootBall; }

    // The touch rule: the ripple, then the starter ball's first tap.
    void touchesBegan(const engine::TouchSet& touches) override;

    engine::Sprite* background = nullptr;
    engine::Sprite* sky = nullptr;
    // The intro ball thrown in at the build; its first tap starts the countdown.
    engine::Sprite* starterBall = nullptr;
    unsigned char starterTapped = 0;

protected:
    bool BuildScene() override;
    void PlayAction() override;

private:
    void buildStarterBall();
};
