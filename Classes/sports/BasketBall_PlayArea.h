#pragma once

#include "sports/SportsPlayArea.h"

namespace engine {
class Node;
} // namespace engine

// The basketball throw-and-catch game (level 25, world 4) on the sports mechanism.
// Two players on the court throw basketballs and bombs; a tapped ball
// flies up over the ring, drops through it and bounces twice below it.
class BasketBall_PlayArea : public SportGame<BasketBall_PlayArea, GameKind::BasketBall, Sport::BasketBall> {
public:
    // The sides' repeating throw selectors: PlayAction starts them, time-up stops them.
    void Throw_BasketBall_and_Bomb_Left();
    void Throw_BasketBall_and_Bomb_Right();
    // End of a flight, 2.5 s after its launch; `sprite` (the slot's) is not used.
    void Throw_BasketBall_and_Bomb_Left_Reset(engine::Node* sprite, int slot);
    void Throw_BasketBall_and_Bomb_Right_Reset(engine::Node* sprite, int slot);
    // The hand at a ball hit.
    void BasketBall_Animation_Left(int slot, engine::Point p);
    void BasketBall_Animation_Right(int slot, engine::Point p);

    // The selectors above by side, for the sports mechanism.
    static const SportSelectors<BasketBall_PlayArea>& selectors();
};
