#pragma once

#include "sports/SportsPlayArea.h"

namespace engine {
class Node;
} // namespace engine

// The tennis throw-and-catch game (level 9, world 2) on the sports mechanism.
// Two ball machines shoot tennis balls and bombs; a tapped ball flies off
// over the net.
class Tennis_PlayArea : public SportGame<Tennis_PlayArea, GameKind::Tennis, Sport::Tennis> {
public:
    // The sides' repeating throw selectors: PlayAction starts them, time-up stops them.
    void Throw_Tennis_and_Bomb_Left();
    void Throw_Tennis_and_Bomb_Right();
    // End of a flight, 2.5 s after its launch; `sprite` (the slot's) is not used.
    void Throw_Tennis_and_Bomb_Left_Reset(engine::Node* sprite, int slot);
    void Throw_Tennis_and_Bomb_Right_Reset(engine::Node* sprite, int slot);
    // The racket at a ball hit.
    void Tennis_Animation_Left(int slot, engine::Point p);
    void Tennis_Animation_Right(int slot, engine::Point p);

    // The selectors above by side, for the sports mechanism.
    static const SportSelectors<Tennis_PlayArea>& selectors();
};
