#pragma once

#include "sports/SportsPlayArea.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Scene;
} // namespace engine

// The basketball throw-and-catch game (level 25, world 4) on the sports mechanism.
// Two players on the court throw basketballs and bombs; a tapped ball
// flies up over the ring, drops through it and bounces twice below it.
class BasketBall_PlayArea : public SportsPlayArea {
public:
    static engine::Scene* scene();
    static BasketBall_PlayArea* create();
    GameKind gameKind() const override { return GameKind::BasketBall; }
    Sport sport() const override { return Sport::BasketBall; }

    // The sides' repeating throw selectors: PlayAction starts them, time-up stops them.
    void Throw_BasketBall_and_Bomb_Left();
    void Throw_BasketBall_and_Bomb_Right();
    // End of a flight, 2.5 s after its launch; `sprite` (the slot's) is not used.
    void Throw_BasketBall_and_Bomb_Left_Reset(engine::Node* sprite, int slot);
    void Throw_BasketBall_and_Bomb_Right_Reset(engine::Node* sprite, int slot);
    // The hand at a ball hit.
    void BasketBall_Animation_Left(int slot, engine::Point p);
    void BasketBall_Animation_Right(int slot, engine::Point p);

protected:
    void scheduleThrow(Side s, float intervalSeconds) override;
    void unscheduleThrows() override;
    engine::FiniteTimeAction* makeResetCall(Side s, int slot) override;
    void runBallHitEffect(Side s, int slot, engine::Point p) override;
};
