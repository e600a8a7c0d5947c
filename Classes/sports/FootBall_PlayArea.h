#pragma once

#include "sports/SportsPlayArea.h"

namespace engine {
class Node;
} // namespace engine

// The football throw-and-catch game (level 17, world 3) on the sports mechanism.
// Two players kick footballs and bombs up from the pitch; a tapped ball
// flies into the net, somewhere across its width.
class FootBall_PlayArea : public SportGame<FootBall_PlayArea, GameKind::FootBall, Sport::FootBall> {
public:
    // The sides' repeating throw selectors: PlayAction starts them, time-up stops them.
    void Throw_FootBall_and_Bomb_Left();
    void Throw_FootBall_and_Bomb_Right();
    // End of a flight, 2.5 s after its launch; `sprite` (the slot's) is not used.
    void Throw_FootBall_and_Bomb_Left_Reset(engine::Node* sprite, int slot);
    void Throw_FootBall_and_Bomb_Right_Reset(engine::Node* sprite, int slot);
    // The leg at a ball hit.
    void FootBall_Animation_Left(int slot, engine::Point p);
    void FootBall_Animation_Right(int slot, engine::Point p);

    // The selectors above by side, for the sports mechanism.
    static const SportSelectors<FootBall_PlayArea>& selectors();
};
