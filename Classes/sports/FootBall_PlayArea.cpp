/*
 * Connects the shared throw mechanism to football's named methods, with no state or rules of its
 * own. Calls go out from the base class through the four overrides and come back into
 * launchThrow(), resetThrow() and showBallHit(), with the side now fixed by which method was
 * called.
 */
#include "sports/FootBall_PlayArea.h"

#include "engine/actions/CallActions.h"
#include "engine/scene/Scene.h"

engine::Scene* FootBall_PlayArea::scene() {
    return sceneWithLayer(create(), "FootBall_PlayArea");
}

FootBall_PlayArea* FootBall_PlayArea::create() {
    return engine::createObject<FootBall_PlayArea>();
}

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

void FootBall_PlayArea::scheduleThrow(Side s, float intervalSeconds) {
    if (s == Side::Left)
        schedule(&FootBall_PlayArea::Throw_FootBall_and_Bomb_Left, intervalSeconds);
    else
        schedule(&FootBall_PlayArea::Throw_FootBall_and_Bomb_Right, intervalSeconds);
}

// Needs the same two selectors that scheduleThrow() registers; a selector missing here would go on
// throwing after the round.
void FootBall_PlayArea::unscheduleThrows() {
    unschedule(&FootBall_PlayArea::Throw_FootBall_and_Bomb_Left);
    unschedule(&FootBall_PlayArea::Throw_FootBall_and_Bomb_Right);
}

// launchThrow() puts this call last in the flight's sequence, so the slot is given back only once
// the flight has run out. A hit stops the sequence, and the call is then never made.
engine::FiniteTimeAction* FootBall_PlayArea::makeResetCall(Side s, int slot) {
    // The slot index rides in the action by value.
    if (s == Side::Left)
        return engine::CallFuncND::create(this, &FootBall_PlayArea::Throw_FootBall_and_Bomb_Left_Reset, slot);
    return engine::CallFuncND::create(this, &FootBall_PlayArea::Throw_FootBall_and_Bomb_Right_Reset, slot);
}

void FootBall_PlayArea::runBallHitEffect(Side s, int slot, engine::Point p) {
    if (s == Side::Left)
        FootBall_Animation_Left(slot, p);
    else
        FootBall_Animation_Right(slot, p);
}
