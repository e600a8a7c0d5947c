/*
 * Supplies football's own member functions for the shared throw engine to schedule and call. They
 * hold no logic or state: the side is fixed here, and the slot and touch point pass straight
 * through to the base class. SportGame reaches them only through the selectors() table.
 */
#include "sports/FootBall_PlayArea.h"

void FootBall_PlayArea::Throw_FootBall_and_Bomb_Left() {
    launchThrow(Side::Left);
}

void FootBall_PlayArea::Throw_FootBall_and_Bomb_Right() {
    launchThrow(Side::Right);
}

void FootBall_PlayArea::Throw_FootBall_and_Bomb_Left_Reset(engine::Node*, int slot) {
    resetThrow(Side::Left, slot);
}

void FootBall_PlayArea::Throw_FootBall_and_Bomb_Right_Reset(engine::Node*, int slot) {
    resetThrow(Side::Right, slot);
}

void FootBall_PlayArea::FootBall_Animation_Left(int slot, engine::Point p) {
    showBallHit(Side::Left, slot, p);
}

void FootBall_PlayArea::FootBall_Animation_Right(int slot, engine::Point p) {
    showBallHit(Side::Right, slot, p);
}

const SportSelectors<FootBall_PlayArea>& FootBall_PlayArea::selectors() {
    // Swapping a Left and Right entry would make one side's timer launch from the other side's
    // slots.
    static constexpr SportSelectors<FootBall_PlayArea> kSelectors{
        .throws = {&FootBall_PlayArea::Throw_FootBall_and_Bomb_Left, &FootBall_PlayArea::Throw_FootBall_and_Bomb_Right},
        .resets = {&FootBall_PlayArea::Throw_FootBall_and_Bomb_Left_Reset,
                   &FootBall_PlayArea::Throw_FootBall_and_Bomb_Right_Reset},
        .ballHits = {&FootBall_PlayArea::FootBall_Animation_Left, &FootBall_PlayArea::FootBall_Animation_Right},
    };
    return kSelectors;
}
