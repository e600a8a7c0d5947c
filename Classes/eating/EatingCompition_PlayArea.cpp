#include "eating/EatingCompition_PlayArea.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressActions.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"
#include "frame/SceneHelpers.h"
#include "frame/StepFeedback.h"
#include "shell/Globals.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

using SceneHelpers::playEffect;

using engine::Point;

// The board under the baskets and the plate, drawn with the round display.
constexpr Point kShelfPoint{384, 100};
constexpr int kBoardZ = 10;
constexpr int kGirlFruitZ = 7;
constexpr int kBarZ = 15;
constexpr int kTableZ = 30;
// The child's fruit: behind the basket at the build, above it once taken,
// behind it again after sliding back.
constexpr int kFruitTakenZ = 45;
constexpr int kFruitBackZ = 35;
constexpr int kChildBasketZ = 40;

constexpr Point kGirlBasketPoint{135, 200};
constexpr Point kChildBasketPoint{635, 200};
constexpr Point kPlatePoint{384, 100};
constexpr Point kPlateTargetPoint{384, 120};
constexpr Point kGirlFruitBuildPoint{148, 142};
constexpr float kFruitSlideBackSeconds = 0.1f;
constexpr int kFruitParts = 6;
constexpr Point kBiteParticlesPoint{384, 120};

constexpr Point kGirlBarHolderPoint{120, 495};
constexpr Point kGirlBarPoint{117, 495};
constexpr Point kChildBarHolderPoint{650, 495};
constexpr Point kChildBarPoint{647, 495};
constexpr float kBarFillSeconds = 0.5f;

// The girl's fruit: from where it lies it reaches her mouth in three quick
// moves while it grows to full size; its parts start 0.3 s later. After each
// fruit it waits at half size beside her basket.
constexpr float kGirlFruitGrowSeconds = 0.2f;
constexpr float kGirlFruitStepSeconds = 0.05f;
constexpr std::array<Point, 3> kGirlFruitPath = {{{155, 255}, {235, 320}, {384, 360}}};
constexpr float kGirlFruitPartsDelaySeconds = 0.3f;
constexpr float kGirlFruitRestScale = 0.5f;
constexpr Point kGirlFruitRestPoint{155, 255};
constexpr Point kGirlCrumbsPoint{384, 380};
constexpr float kHandFrameSeconds = 0.07f;
constexpr float kNextFruitSeconds = 0.1f;

// The hint, once a fruit first lies on the plate: it hops over the plate.
constexpr Point kHintPlatePoint{384, 130};

// The world's pace: the girl's chewing frames, her fruit's parts, her hand at
// the mouth, and the bar steps of the girl and of the child.
struct RacePace {
    float lipsDelay;
    float partDelay;
    float handHold;
    float girlStep;
    float childStep;
};
constexpr std::array<RacePace, 4> kPaces = {{
    {0.1f, 0.46f, 2.33f, 3.5f, 3.5f},
    {0.1f, 0.4f, 2.0f, 3.5f, 3.5f},
    {0.09f, 0.33f, 1.67f, 3.5f, 4.5f},
    {0.08f, 0.26f, 1.33f, 3.5f, 4.5f},
}};

// Crumbs and bites by fruit kind 1-3.
constexpr std::array<const char*, 3> kFruitParticles = {
    "EatingView_OrangeFruit.plist",
    "EatingView_Green.plist",
    "EatingView_Red.plist",
};

std::string fruitImage(int kind, int part) {
    return SceneHelpers::formatNumbers("EC_Fruit%d_Part%d.png", kind, part);
}

std::string girlImage(const char* word, int image = 0) {
    return rigImageFile(rigSettings(RigGame::EatingCompition).prefix, word, image);
}

int randomFruitKind() {
    return static_cast<int>(engine::randomBelow(3)) + 1;
}

engine::ParticleSystem* addFruitParticles(engine::Node* layer, int kind, Point point) {
    engine::ParticleSystem* system =
        engine::ParticleSystem::create(kFruitParticles[static_cast<std::size_t>(kind - 1)]);
    if (!system) return nullptr;
    system->setPosition(point);
    system->setScale(1.0f);
    layer->addChild(system, kTableZ);
    return system;
}

// A fruit eaten sets the bar to the whole part of bar + step, so a step of
// 3.5 adds 3 and one of 4.5 adds 4.
int steppedBar(int bar, float step) {
    return static_cast<int>(static_cast<float>(bar) + step);
}

// The bar timer runs to the new value over 0.5 s; a timer already full
// (a bar past 99) takes the value at once, as a run from a full timer would
// start from empty.
void showBar(engine::ProgressTimer* timer, engine::RefPtr<engine::Action>& action, int bar) {
    timer->stopAllActions();
    if (timer->percentage() >= 100.0f) {
        timer->setPercentage(static_cast<float>(bar));
        action = nullptr;
        return;
    }
    action.reset(engine::ProgressTo::create(kBarFillSeconds, static_cast<float>(bar)));
    timer->runAction(action.get());
}

engine::ProgressTimer* buildBar(engine::Node* layer, Point holderPoint, Point barPoint, engine::Sprite*& holder) {
    holder = engine::Sprite::create("ProgressBar_Holder.png");
    holder->setPosition(holderPoint);
    holder->setScale(DesignSpace::scaleAvg);
    layer->addChild(holder, kBoardZ);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create("ProgressBar_Line.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setPosition(barPoint);
    bar->setScale(DesignSpace::scaleAvg);
    // It fills upward from the bottom.
    bar->setMidpoint(Point(0, 0));
    bar->setBarChangeRate(Point(0, 1));
    bar->setReverseDirection(false);
    bar->setPercentage(0);
    layer->addChild(bar, kBarZ);
    return bar;
}

} // namespace

// --- Scene build ------------------------------------------------------------------

bool EatingCompition_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    const RacePace& pace = kPaces[static_cast<std::size_t>(world() - 1)];
    lipsDelay = pace.lipsDelay;
    partDelay = pace.partDelay;
    handHold = pace.handHold;
    girlStep = pace.girlStep;
    childStep = pace.childStep;
    engine::Sprite* background = engine::Sprite::create("EC_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    engine::Sprite* shelf = engine::Sprite::create("EC_Shelf.png");
    shelf->setPosition(kShelfPoint);
    addChild(shelf, kBoardZ);
    buildRoundHud(this, values());
    buildSettingsPanel(*this);
    CharacterCreate();
    buildBaskets();
    buildBars();
    EatingExpressionCreate();
    // From above the child's basket to the plate, again and again.
    buildHandHint();
    playEffect("Looks_Like_Some_One_Is_Hungry.m4a");
    return true;
}

void EatingCompition_PlayArea::buildBaskets() {
    auto add = [this](const char* image, Point point, int z) {
        engine::Sprite* sprite = engine::Sprite::create(image);
        sprite->setPosition(point);
        sprite->setScale(DesignSpace::scaleAvg);
        addChild(sprite, z);
        return sprite;
    };
    girlBasket = add("EC_Basket.png", kGirlBasketPoint, kTableZ);
    childBasket = add("EC_Basket.png", kChildBasketPoint, kChildBasketZ);
    plate = add("EC_Plat.png", kPlatePoint, kTableZ);
    girlFruit = add("EC_Fruit1_Part1.png", kGirlFruitBuildPoint, kGirlFruitZ);
    childFruit = add("EC_Fruit1_Part1.png", kChildBasketPoint, kTableZ);
    plateTarget = add("EC_Fruit1_Part1.png", kPlateTargetPoint, kTableZ);
    plateTarget->setVisible(false);
}

void EatingCompition_PlayArea::buildBars() {
    girlBarTimer = buildBar(this, kGirlBarHolderPoint, kGirlBarPoint, girlBarHolder);
    childBarTimer = buildBar(this, kChildBarHolderPoint, kChildBarPoint, childBarHolder);
}

void EatingCompition_PlayArea::EatingExpressionCreate() {
    lipsAnimation.reset(engine::Animation::create(lipsDelay));
    for (int image = 14; image <= 17; ++image)
        lipsAnimation->addFrameWithFileName(girlImage("Lips", image));
    lipsAnimation->addFrameWithFileName(girlImage("Lips_Eating"));
    lipsAction.reset(engine::Animate::create(lipsAnimation.get()));
    lipsLoop.reset(engine::RepeatForever::create(lipsAction.get()));

    handUpAnimation.reset(engine::Animation::create(kHandFrameSeconds));
    handDownAnimation.reset(engine::Animation::create(kHandFrameSeconds));
    for (const char* word : {"Hand_Move1", "Hand_Move2", "Hand_Move3"})
        handUpAnimation->addFrameWithFileName(girlImage(word));
    for (const char* word : {"Hand_Move3", "Hand_Move2", "Hand_Move1"})
        handDownAnimation->addFrameWithFileName(girlImage(word));
    handUpAction.reset(engine::Animate::create(handUpAnimation.get()));
    handDownAction.reset(engine::Animate::create(handDownAnimation.get()));
}

void EatingCompition_PlayArea::PlayAction() {
    startRoundClock();
}

// --- The child's fruit ----------------------------------------------------------------

void EatingCompition_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesBegan(touches);
    if (!fruitOnPlate) eyeFollowPose(touchPoint);
    if (childBasket->boundingBox().containsPoint(touchPoint)) takeFruit();
    if (fruitOnPlate && plate->boundingBox().containsPoint(touchPoint)) biteFruit();
}

void EatingCompition_PlayArea::takeFruit() {
    if (fruitOut || fruitOnPlate) {
        StepRefusal();
        return;
    }
    fruitOut = true;
    reorderChild(childFruit, kFruitTakenZ);
    // A fruit taken while it slides back to the basket stops there, or the
    // rest of the slide would add to the drag and carry it off the plate.
    childFruit->stopAllActions();
    childFruit->setPosition(childBasket->position());
    // Every take draws a new kind.
    childFruitKind = randomFruitKind();
    childFruit->setTexture(fruitImage(childFruitKind, 1));
    playEffect("FruitGoingToPlate.m4a");
}

void EatingCompition_PlayArea::biteFruit() {
    ++partsEaten;
    childFruit->setTexture(fruitImage(childFruitKind, partsEaten));
    playEffect("Bite.m4a");
    biteParticles = addFruitParticles(this, childFruitKind, kBiteParticlesPoint);
    if (partsEaten == kFruitParts) fruitEatenUp();
}

void EatingCompition_PlayArea::fruitEatenUp() {
    fruitOut = false;
    fruitOnPlate = false;
    // It keeps showing its last part, above the basket, until the next take.
    childFruit->setPosition(childBasket->position());
    if (tutorialDone) {
        childBar = steppedBar(childBar, childStep);
        showBar(childBarTimer, childBarAction, childBar);
        addScore(timeBonusPoints(secondsLeft, kRaceFruitTimeBonus));
        return;
    }
    // The tutorial's fruit raises no bar and scores nothing: it starts the
    // countdown, with no touch until Go.
    tutorialDone = 1;
    HandHint::HintPark(handHint, HandHint::Park::KeepVisible);
    setTouchEnabled(false);
    startCountdown();
}

void EatingCompition_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesMoved(touches);
    if (!fruitOnPlate) eyeFollowPose(touchPoint);
    if (!fruitOut) return;
    childFruit->setPosition(touchPoint);
    if (!childFruit->boundingBox().intersectsRect(plateTarget->boundingBox())) return;
    childFruit->setPosition(plateTarget->position());
    fruitOut = false;
    fruitOnPlate = true;
    partsEaten = 1;
    if (!hintShown) {
        // Now the hand hops over the plate, where the bites go.
        hintShown = true;
        handHint->setPosition(kHintPlatePoint);
        HandHint::HintJumpLoop(handHint, 1.0f, 100.0f, HandHint::JumpEase::BaseBounce);
    }
}

void EatingCompition_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesEnded(touches);
    if (!fruitOnPlate) eyeRestPose();
    releaseHeldAtTouchOff();
}

void EatingCompition_PlayArea::releaseHeldAtTouchOff() {
    if (!fruitOut || fruitOnPlate) return;
    // Let go short of the plate: back behind the basket; the next take draws
    // a new kind.
    fruitOut = false;
    reorderChild(childFruit, kFruitBackZ);
    childFruit->stopAllActions();
    childFruit->runAction(engine::MoveTo::create(kFruitSlideBackSeconds, childBasket->position()));
}

// --- The girl eats ---------------------------------------------------------------------

void EatingCompition_PlayArea::EatingExpressionStart() {
    if (secondsLeft < 1 || childBar > 99 || girlBar > 99) return;
    girlFruitKind = randomFruitKind();
    girlFruit->setTexture(fruitImage(girlFruitKind, 1));
    std::vector<engine::FiniteTimeAction*> path;
    for (Point point : kGirlFruitPath)
        path.push_back(engine::MoveTo::create(kGirlFruitStepSeconds, point));
    girlFruit->runAction(engine::Spawn::create({
        engine::ScaleTo::create(kGirlFruitGrowSeconds, DesignSpace::scaleAvg),
        engine::Sequence::create(path),
    }));
    girlFruitAnimation.reset(engine::Animation::create(partDelay));
    for (int part = 1; part <= kFruitParts; ++part)
        girlFruitAnimation->addFrameWithFileName(fruitImage(girlFruitKind, part));
    girlFruitAction.reset(engine::Animate::create(girlFruitAnimation.get()));
    girlFruit->runAction(
        engine::Sequence::create({engine::DelayTime::create(kGirlFruitPartsDelaySeconds), girlFruitAction.get()}));
    lips->runAction(lipsLoop.get());
    hand->runAction(engine::Sequence::create({
        handUpAction.get(),
        engine::DelayTime::create(handHold),
        handDownAction.get(),
        engine::CallFunc::create(this, &EatingCompition_PlayArea::EatingExpressionStop),
    }));
    unschedule(&EatingCompition_PlayArea::Eating_Particals);
    schedule(&EatingCompition_PlayArea::Eating_Particals, partDelay);
}

void EatingCompition_PlayArea::EatingExpressionStop() {
    // A fruit she started before the end still counts, before the result reads the bars.
    girlBar = steppedBar(girlBar, girlStep);
    showBar(girlBarTimer, girlBarAction, girlBar);
    hand->stopAllActions();
    lips->stopAllActions();
    girlFruit->stopAllActions();
    // The rest pose; her fruit waits beside the basket, showing its last part.
    hand->setTexture(girlImage("Hand_Move1"));
    lips->setTexture(girlImage("Lips", 14));
    girlFruit->setScale(kGirlFruitRestScale * DesignSpace::scaleAvg);
    girlFruit->setPosition(kGirlFruitRestPoint);
    unschedule(&EatingCompition_PlayArea::EatingExpressionStart);
    scheduleOnce(&EatingCompition_PlayArea::EatingExpressionStart, kNextFruitSeconds);
    unschedule(&EatingCompition_PlayArea::Eating_Particals);
}

void EatingCompition_PlayArea::Eating_Particals() {
    girlCrumbs = addFruitParticles(this, girlFruitKind, kGirlCrumbsPoint);
}
