/*
 * Ties the shared sports play area to tennis: each member fixes the side and forwards its
 * arguments unchanged, and one constant table exposes these members as pointers grouped by role.
 */
#include "sports/Tennis_PlayArea.h"

void Tennis_PlayArea::Throw_Tennis_and_Bomb_Left() {
    launchThrow(Side::Left);
}

void Tennis_PlayArea::Throw_Tennis_and_Bomb_Right() {
    launchThrow(Side::Right);
}

void Tennis_PlayArea::Throw_Tennis_and_Bomb_Left_Reset(engine::Node*, int slot) {
    resetThrow(Side::Left, slot);
}

void Tennis_PlayArea::Throw_Tennis_and_Bomb_Right_Reset(engine::Node*, int slot) {
    resetThrow(Side::Right, slot);
}

void Tennis_PlayArea::Tennis_Animation_Left(int slot, engine::Point p) {
    showBallHit(Side::Left, slot, p);
}

void Tennis_PlayArea::Tennis_Animation_Right(int slot, engine::Point p) {
    showBallHit(Side::Right, slot, p);
}

const SportSelectors<Tennis_PlayArea>& Tennis_PlayArea::selectors() {
    // Each pair runs Left then Right, matching Side's values 0 and 1, so the order must be kept.
    // Static storage keeps the returned reference valid after the call.
    static constexpr SportSelectors<Tennis_PlayArea> kSelectors{
        .throws = {&Tennis_PlayArea::Throw_Tennis_and_Bomb_Left, &Tennis_PlayArea::Throw_Tennis_and_Bomb_Right},
        .resets = {&Tennis_PlayArea::Throw_Tennis_and_Bomb_Left_Reset,
                   &Tennis_PlayArea::Throw_Tennis_and_Bomb_Right_Reset},
        .ballHits = {&Tennis_PlayArea::Tennis_Animation_Left, &Tennis_PlayArea::Tennis_Animation_Right},
    };
    return kSelectors;
}
