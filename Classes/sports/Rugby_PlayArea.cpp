/*
 * Connects rugby's named callbacks to the shared launch, reset and ball-hit routines, one per
 * side. SportGame looks them up in selectors() by side, and stops the throws by unscheduling the
 * same two pointers it scheduled.
 */
#include "sports/Rugby_PlayArea.h"

void Rugby_PlayArea::Throw_Rugby_and_Bomb_Left() {
    launchThrow(Side::Left);
}

void Rugby_PlayArea::Throw_Rugby_and_Bomb_Right() {
    launchThrow(Side::Right);
}

void Rugby_PlayArea::Throw_Rugby_and_Bomb_Left_Reset(engine::Node*, int slot) {
    resetThrow(Side::Left, slot);
}

void Rugby_PlayArea::Throw_Rugby_and_Bomb_Right_Reset(engine::Node*, int slot) {
    resetThrow(Side::Right, slot);
}

void Rugby_PlayArea::Rugby_Animation_Left(int slot, engine::Point p) {
    showBallHit(Side::Left, slot, p);
}

void Rugby_PlayArea::Rugby_Animation_Right(int slot, engine::Point p) {
    showBallHit(Side::Right, slot, p);
}

const SportSelectors<Rugby_PlayArea>& Rugby_PlayArea::selectors() {
    // Both sides need entries even if one never throws, because unscheduleThrows walks the whole
    // throws array.
    static constexpr SportSelectors<Rugby_PlayArea> kSelectors{
        .throws = {&Rugby_PlayArea::Throw_Rugby_and_Bomb_Left, &Rugby_PlayArea::Throw_Rugby_and_Bomb_Right},
        .resets = {&Rugby_PlayArea::Throw_Rugby_and_Bomb_Left_Reset, &Rugby_PlayArea::Throw_Rugby_and_Bomb_Right_Reset},
        .ballHits = {&Rugby_PlayArea::Rugby_Animation_Left, &Rugby_PlayArea::Rugby_Animation_Right},
    };
    return kSelectors;
}
