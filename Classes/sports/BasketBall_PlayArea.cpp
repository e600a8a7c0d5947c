/*
 * Binds the shared throw engine to basketball. Each method fixes a side and forwards to the
 * SportsPlayArea routine for a launch, an end of flight or a ball hit. SportGame finds these
 * methods through selectors(), indexing each array by Side, so Left must stay first in all three.
 */
#include "sports/BasketBall_PlayArea.h"

void BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left() {
    launchThrow(Side::Left);
}

void BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right() {
    launchThrow(Side::Right);
}

void BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left_Reset(engine::Node*, int slot) {
    resetThrow(Side::Left, slot);
}

void BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right_Reset(engine::Node*, int slot) {
    resetThrow(Side::Right, slot);
}

void BasketBall_PlayArea::BasketBall_Animation_Left(int slot, engine::Point p) {
    showBallHit(Side::Left, slot, p);
}

void BasketBall_PlayArea::BasketBall_Animation_Right(int slot, engine::Point p) {
    showBallHit(Side::Right, slot, p);
}

const SportSelectors<BasketBall_PlayArea>& BasketBall_PlayArea::selectors() {
    // Static storage keeps the returned reference valid for every later schedule, unschedule and
    // hit call.
    static constexpr SportSelectors<BasketBall_PlayArea> kSelectors{
        .throws = {&BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left,
                   &BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right},
        .resets = {&BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left_Reset,
                   &BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right_Reset},
        .ballHits = {&BasketBall_PlayArea::BasketBall_Animation_Left, &BasketBall_PlayArea::BasketBall_Animation_Right},
    };
    return kSelectors;
}
