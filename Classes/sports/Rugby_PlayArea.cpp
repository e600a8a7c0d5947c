/*
 * Supplies rugby's named methods to the shared throw mechanism and keeps no state. The base class
 * picks a side through the overrides; the matching Left or Right method then passes that side back
 * to the shared code for the throw, the end of the flight or the hit effect.
 */
#include "sports/Rugby_PlayArea.h"

#include "engine/actions/CallActions.h"
#include "engine/scene/Scene.h"

engine::Scene* Rugby_PlayArea::scene() {
    return sceneWithLayer(create(), "Rugby_PlayArea");
}

Rugby_PlayArea* Rugby_PlayArea::create() {
    return engine::createObject<Rugby_PlayArea>();
}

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

// Called by PlayAction() once for each side that throws; in world 1 that is the Left side alone.
void Rugby_PlayArea::scheduleThrow(Side s, float intervalSeconds) {
    if (s == Side::Left)
        schedule(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Left, intervalSeconds);
    else
        schedule(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Right, intervalSeconds);
}

void Rugby_PlayArea::unscheduleThrows() {
    unschedule(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Left);
    unschedule(&Rugby_PlayArea::Throw_Rugby_and_Bomb_Right);
}

// The two callbacks differ only in the side they pass on, because the action carries the slot but
// not the side.
engine::FiniteTimeAction* Rugby_PlayArea::makeResetCall(Side s, int slot) {
    // The slot index rides in the action by value.
    if (s == Side::Left)
        return engine::CallFuncND::create(this, &Rugby_PlayArea::Throw_Rugby_and_Bomb_Left_Reset, slot);
    return engine::CallFuncND::create(this, &Rugby_PlayArea::Throw_Rugby_and_Bomb_Right_Reset, slot);
}

// Returns to the base class's showBallHit(), which also clears the slot's inFlight mark, so
// skipping it would leave a hit ball marked as flying.
void Rugby_PlayArea::runBallHitEffect(Side s, int slot, engine::Point p) {
    if (s == Side::Left)
        Rugby_Animation_Left(slot, p);
    else
        Rugby_Animation_Right(slot, p);
}
