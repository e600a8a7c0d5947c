/*
 * Makes the guiding hand and gives it its looped motions. The functions keep no state of their
 * own: the caller holds the sprite, and each motion or parking call works on whatever position,
 * scale and rotation the sprite has, apart from what it sets itself. They accept a null hand and
 * do nothing, so games without a hand can share the same calls. A new motion has to stop the old
 * one first, because endless actions would otherwise run side by side and pull at the same sprite.
 */
#include "frame/HandHint.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"

using engine::Point;

namespace {

constexpr float kWiggleRotation = 45.0f;
constexpr float kWiggleHalfSwingSeconds = 0.5f;
constexpr float kWiggleAroundOffset = 10.0f;

constexpr float kDragSlideSeconds = 1.0f;
constexpr float kDragHopHeight = 100.0f;
constexpr float kDragPointingRotation = -50.0f;
constexpr float kDragRestSeconds = 0.5f;
constexpr float kDragReturnSeconds = 0.1f;
constexpr float kDragLeadInShowDelaySeconds = 0.5f;
constexpr float kDragLeadInDelaySeconds = 0.9f;

constexpr float kPausedJumpPauseSeconds = 2.0f;
constexpr float kPausedJumpSeconds = 1.0f;
constexpr float kPausedJumpHeight = 50.0f;

// The displacement is zero, so the hand lands where it took off and a repeated hop does not drift.
engine::ActionInterval* hop(float durationSeconds, float height) {
    return engine::JumpBy::create(durationSeconds, Point(0, 0), height, 1);
}

} // namespace

engine::Sprite* HandHint::create(engine::Node* layer, Point point, int z, float rotationDegrees, bool visible) {
    engine::Sprite* hand = engine::Sprite::create(kImage);
    hand->setPosition(point);
    hand->setScale(DesignSpace::scaleAvg);
    hand->setRotation(rotationDegrees);
    hand->setVisible(visible);
    layer->addChild(hand, z);
    return hand;
}

engine::Sprite* HandHint::createHitBox(engine::Node* layer, Point point) {
    engine::Sprite* box = engine::Sprite::create(kImage);
    box->setPosition(point);
    box->setScale(DesignSpace::scaleAvg);
    layer->addChild(box, 0);
    box->setVisible(false);
    return box;
}

void HandHint::HintJumpLoop(engine::Sprite* hand, float durationSeconds, float height, JumpEase ease) {
    if (!hand) return;
    hand->stopAllActions();
    engine::ActionInterval* jump = hop(durationSeconds, height);
    if (ease == JumpEase::BaseBounce) jump = engine::EaseBounce::create(jump);
    hand->runAction(engine::RepeatForever::create(jump));
}

// Show is inside the loop, so a hand hidden from elsewhere appears again within one 3 second pass.
// Stop its actions as well to keep it hidden.
void HandHint::HintPausedJumpLoop(engine::Sprite* hand) {
    if (!hand) return;
    hand->stopAllActions();
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(kPausedJumpPauseSeconds),
        engine::Show::create(),
        hop(kPausedJumpSeconds, kPausedJumpHeight),
    })));
}

// Both points are absolute. The first half second brings the hand from wherever it stands to a,
// after which it swings between the two.
void HandHint::HintWiggle(engine::Sprite* hand, Point a, Point b) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setRotation(kWiggleRotation);
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(kWiggleHalfSwingSeconds, a),
        engine::MoveTo::create(kWiggleHalfSwingSeconds, b),
    })));
}

// The ends are taken from the placed hand: around (584, 350) it swings between x 574 and x 594.
void HandHint::HintWiggleAround(engine::Sprite* hand, Point p) {
    if (!hand) return;
    hand->setPosition(p);
    const Point placed = hand->position();
    HintWiggle(hand, Point(placed.x - kWiggleAroundOffset, placed.y), Point(placed.x + kWiggleAroundOffset, placed.y));
}

// One pass takes 0.5 + 1.0 + 0.5 + 0.1 + 0.1 + 0.5 = 2.7 seconds with the short lead-in. The start
// point serves the first pass only; later passes set out from back, so the two should match if
// each drag is to look the same.
void HandHint::HintDragDemo(engine::Sprite* hand, Point start, Point target, Point back, LeadIn leadIn) {
    if (!hand) return;
    hand->setPosition(start);
    hand->stopAllActions();
    std::vector<engine::FiniteTimeAction*> cycle;
    if (leadIn == LeadIn::ShowThenHalfSecond) {
        cycle.push_back(engine::Show::create());
        cycle.push_back(engine::DelayTime::create(kDragLeadInShowDelaySeconds));
    } else {
        cycle.push_back(engine::DelayTime::create(kDragLeadInDelaySeconds));
    }
    // The plain bounce wrapper keeps each part's linear timing.
    cycle.push_back(engine::Spawn::create({
        engine::EaseBounce::create(engine::MoveTo::create(kDragSlideSeconds, target)),
        engine::EaseBounce::create(hop(kDragSlideSeconds, kDragHopHeight)),
        engine::EaseBounce::create(engine::RotateTo::create(kDragSlideSeconds, kDragPointingRotation)),
    }));
    cycle.push_back(engine::DelayTime::create(kDragRestSeconds));
    // The way back is made while hidden, so the viewer sees the drag in one direction only.
    cycle.push_back(engine::Hide::create());
    cycle.push_back(engine::MoveTo::create(kDragReturnSeconds, back));
    cycle.push_back(engine::RotateTo::create(kDragReturnSeconds, 0.0f));
    cycle.push_back(engine::Show::create());
    cycle.push_back(engine::DelayTime::create(kDragRestSeconds));
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(cycle)));
}

// The actions are stopped first, since a running move or show would bring the hand back out. A
// scale of 0 stays after parking: no motion here restores it, so the caller must set the scale
// before using the hand again.
void HandHint::HintPark(engine::Sprite* hand, Park how) {
    if (!hand) return;
    hand->stopAllActions();
    switch (how) {
    case Park::Hide:
        hand->setVisible(false);
        hand->setPosition(DesignSpace::parkingPoint);
        break;
    case Park::KeepVisible:
        hand->setPosition(DesignSpace::parkingPoint);
        break;
    case Park::ScaleZeroThenHide:
        hand->setPosition(DesignSpace::parkingPoint);
        hand->setScale(0.0f);
        hand->setVisible(false);
        break;
    case Park::HideThenScaleZero:
        hand->setVisible(false);
        hand->setScale(0.0f);
        hand->setPosition(DesignSpace::parkingPoint);
        break;
    }
}

void HandHint::HintHideInPlace(engine::Sprite* hand) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setVisible(false);
}
