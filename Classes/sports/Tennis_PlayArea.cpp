/*
 * Connects the shared sports mechanism to this class's own per-side methods. A Side comes in
 * through scheduleThrow, makeResetCall or runBallHitEffect, which pick the Left or Right method;
 * that method passes the side on to the inherited launchThrow, resetThrow or showBallHit. The
 * timer and the action therefore hold plain member functions and need no Side of their own.
 */
#include "sports/Tennis_PlayArea.h"

#include "engine/actions/CallActions.h"
#include "engine/scene/Scene.h"

engine::Scene* Tennis_PlayArea::scene() {
    return sceneWithLayer(create(), "Tennis_PlayArea");
}

Tennis_PlayArea* Tennis_PlayArea::create() {
    return engine::createObject<Tennis_PlayArea>();
}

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

void Tennis_PlayArea::scheduleThrow(Side s, float intervalSeconds) {
    if (s == Side::Left)
        schedule(&Tennis_PlayArea::Throw_Tennis_and_Bomb_Left, intervalSeconds);
    else
        schedule(&Tennis_PlayArea::Throw_Tennis_and_Bomb_Right, intervalSeconds);
}

void Tennis_PlayArea::unscheduleThrows() {
    // Must name the same methods as scheduleThrow. Right is unscheduled too, even in world 1,
    // where only Left throws.
    unschedule(&Tennis_PlayArea::Throw_Tennis_and_Bomb_Left);
    unschedule(&Tennis_PlayArea::Throw_Tennis_and_Bomb_Right);
}

// Side::Right with slot 7 ends as resetThrow(Side::Right, 7), so overlapping flights each reset
// their own slot.
engine::FiniteTimeAction* Tennis_PlayArea::makeResetCall(Side s, int slot) {
    // The slot index rides in the action by value.
    if (s == Side::Left)
        return engine::CallFuncND::create(this, &Tennis_PlayArea::Throw_Tennis_and_Bomb_Left_Reset, slot);
    return engine::CallFuncND::create(this, &Tennis_PlayArea::Throw_Tennis_and_Bomb_Right_Reset, slot);
}

void Tennis_PlayArea::runBallHitEffect(Side s, int slot, engine::Point p) {
    if (s == Side::Left)
        Tennis_Animation_Left(slot, p);
    else
        Tennis_Animation_Right(slot, p);
}
