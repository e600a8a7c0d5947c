#pragma once

#include "sports/SportsPlayArea.h"

namespace engine {
class Node;
} // namespace engine

// The rugby throw-and-catch game (level 1, world 1) on the sports mechanism.
// One player throws rugby balls and bombs (the Right player stands hidden
// and never throws in world 1); a tapped ball flies over the posts and
// drops behind them. A cat peeks over the building and meows when tapped.
class Rugby_PlayArea : public SportGame<Rugby_PlayArea, GameKind::Rugby, Sport::Rugby> {
public:
    // The sides' repeating throw selectors: PlayAction starts them, time-up stops them.
    void Throw_Rugby_and_Bomb_Left();
    void Throw_Rugby_and_Bomb_Right();
    // End of a flight, 2.5 s after its launch; `sprite` (the slot's) is not used.
    void Throw_Rugby_and_Bomb_Left_Reset(engine::Node* sprite, int slot);
    void Throw_Rugby_and_Bomb_Right_Reset(engine::Node* sprite, int slot);
    // The hand at a ball hit.
    void Rugby_Animation_Left(int slot, engine::Point p);
    void Rugby_Animation_Right(int slot, engine::Point p);

    // The selectors above by side, for the sports mechanism.
    static const SportSelectors<Rugby_PlayArea>& selectors();
};
