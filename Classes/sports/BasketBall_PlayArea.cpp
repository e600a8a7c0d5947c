/*
 * Binds the shared throw mechanism to basketball's own selectors and callbacks, and holds no
 * state. The base class asks for a side's throws through scheduleThrow(); the timer then calls
 * that side's throw method, which goes straight back into launchThrow(). Flight ends and ball hits
 * make the same round trip through makeResetCall() and runBallHitEffect().
 */
#include "sports/BasketBall_PlayArea.h"

#include "engine/actions/CallActions.h"
#include "engine/scene/Scene.h"

engine::Scene* BasketBall_PlayArea::scene() {
    return sceneWithLayer(create(), "BasketBall_PlayArea");
}

BasketBall_PlayArea* BasketBall_PlayArea::create() {
    return engine::createObject<BasketBall_PlayArea>();
}

void BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left() {
    launchThrow(Side::Left);
}

void BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right() {
    launchThrow(Side::Right);
}

// The node is ignored because resetThrow() finds the sprite from the side and the slot index.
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

// The timer hands its selector no side, so each side has a method of its own and can run at its
// own interval.
void BasketBall_PlayArea::scheduleThrow(Side s, float intervalSeconds) {
    if (s == Side::Left)
        schedule(&BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left, intervalSeconds);
    else
        schedule(&BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right, intervalSeconds);
}

// Stops both sides even though PlayAction() starts the Right one only when Char_Selection_Global
// is above 1.
void BasketBall_PlayArea::unscheduleThrows() {
    unschedule(&BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left);
    unschedule(&BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right);
}

engine::FiniteTimeAction* BasketBall_PlayArea::makeResetCall(Side s, int slot) {
    // The slot index rides in the action by value.
    if (s == Side::Left)
        return engine::CallFuncND::create(this, &BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Left_Reset, slot);
    return engine::CallFuncND::create(this, &BasketBall_PlayArea::Throw_BasketBall_and_Bomb_Right_Reset, slot);
}

// Reached from hitSlot() with the tapped slot, and from tapStarterBall() with Left and slot 0.
void BasketBall_PlayArea::runBallHitEffect(Side s, int slot, engine::Point p) {
    if (s == Side::Left)
        BasketBall_Animation_Left(slot, p);
    else
        BasketBall_Animation_Right(slot, p);
}
