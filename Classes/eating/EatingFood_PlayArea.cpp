#include "eating/EatingFood_PlayArea.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"
#include "frame/SceneHelpers.h"
#include "frame/StepFeedback.h"
#include "shell/Globals.h"

#include <cstdio>
#include <string>

namespace {

using SceneHelpers::formatNumber;
using SceneHelpers::formatNumbers;
using SceneHelpers::loopEffect;
using SceneHelpers::playEffect;

using engine::Point;

// The board under the food conveyor, drawn with the round display.
constexpr Point kShelfPoint{384, 100};
constexpr int kGameZ = 10;
constexpr int kMouthTargetZ = 22;
constexpr int kCrumbsZ = 30;

// Conveyor: the second shelf starts this far above the first, and a shelf
// that has left the screen at the bottom comes back this far up.
constexpr float kShelfGap = 1214.0f;
constexpr float kSlotX = 120.0f;
constexpr float kFirstSlotY = 60.0f;
constexpr float kSlotStep = 122.0f;
constexpr Point kPanelAnchor{0.5f, 0.0f};
// Every wrap, the pair moves one gap in T s (by world), then one gap in 5 s.
constexpr float kSecondLegSeconds = 5.0f;

constexpr Point kPlatePoint{434, 100};
constexpr Point kPlateFoodPoint{434, 80};
constexpr Point kPlateFoodAnchor{0.5f, 0.0f};
// Where the eaten food slides, hidden, as the meal starts.
constexpr Point kPlateFoodEatenPoint{434, 125};
constexpr float kPlateFoodSlideSeconds = 0.3f;
constexpr Point kMouthPoint{434, 405};
constexpr Point kBubblePoint{400, 612};
constexpr Point kBubbleAnchor{1.0f, 0.0f};
constexpr float kBubblePopSeconds = 0.3f;

// The tutorial's wish and the drag hint it shows once the biscuit is on the plate.
constexpr int kTutorialWish = 2;
constexpr Point kDragHintTarget{425, 465};
constexpr Point kDragHintReturn{470, 180};

constexpr const char* kConveyorSound = "SidePannelMoving.m4a";

// The ten foods: the crumb texture (spelled as the files are), the eating
// frames (one chew each), where the food is eaten, and whether she drinks it.
struct Food {
    const char* crumbTexture;
    int frames;
    Point eatingPoint;
    bool drinks;
};
constexpr std::array<Food, EatingFood_PlayArea::kFoodCount> kFoods = {{
    {"Food_1_Apple.png", 6, {434, 370}, false},
    {"Food_2_Banana.png", 6, {434, 330}, false},
    {"Food_3_Biscuit.png", 6, {434, 390}, false},
    {"Food_4_Burger.png", 7, {434, 370}, false},
    {"Food_5_IceCrem.png", 7, {370, 340}, true},
    {"Food_6_LemonJuice.png", 8, {365, 330}, true},
    {"Food_7_Pizza.png", 7, {434, 380}, false},
    {"Food_8_Sendwitch.png", 7, {434, 370}, false},
    {"Food_9_Strawbery.png", 6, {434, 375}, false},
    {"Food_10_Watermelan.png", 6, {434, 360}, false},
}};

// The pace of a world: the conveyor's first leg, the food's frame delay and
// the chew's frame delay (four frames a chew).
struct WorldPace {
    float conveyorLegSeconds;
    float foodFrameSeconds;
    float chewFrameSeconds;
};
constexpr std::array<WorldPace, 4> kPaces = {{
    {9.0f, 0.4f, 0.1f},
    {7.0f, 0.32f, 0.08f},
    {5.0f, 0.266f, 0.065f},
    {3.0f, 0.2f, 0.05f},
}};

const WorldPace& paceOf(int world) {
    return kPaces[static_cast<std::size_t>(world - 1)];
}

const Food& foodOf(int index) {
    return kFoods[static_cast<std::size_t>(index)];
}

std::string thumbImage(int food) {
    return formatNumber("EG_Food%d_Thumb.png", food + 1);
}

std::string eatingImage(int food, int frame) {
    return formatNumbers("EG_Food%d_%d_Anim.png", food + 1, frame);
}

// A permutation of the foods by rejection: each draw takes a food not yet
// placed. The flags and the counter are the shelf's scratch members and are
// clear again afterwards.
void shuffleFoods(std::array<int, EatingFood_PlayArea::kFoodCount>& order,
                  std::array<bool, EatingFood_PlayArea::kFoodCount>& drawn, int& count) {
    while (count < EatingFood_PlayArea::kFoodCount) {
        const auto food = engine::randomBelow(EatingFood_PlayArea::kFoodCount);
        if (drawn[food]) continue;
        drawn[food] = true;
        order[static_cast<std::size_t>(count)] = static_cast<int>(food);
        ++count;
    }
    count = 0;
    drawn.fill(false);
}

// Slot k gets the thumb of the food in order[k]; only positions change.
void layOutThumbs(const std::array<engine::Sprite*, EatingFood_PlayArea::kFoodCount>& thumbs,
                  const std::array<int, EatingFood_PlayArea::kFoodCount>& order, Point& cursor) {
    cursor = Point(kSlotX, kFirstSlotY);
    for (int food : order) {
        thumbs[static_cast<std::size_t>(food)]->setPosition(cursor);
        cursor.y += kSlotStep;
    }
}

} // namespace

// --- Scene build ------------------------------------------------------------------

bool EatingFood_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), Char_Selection_Global);
    nextThumbTag = kFirstThumbTag;
    for (int i = 0; i < kFoodCount; ++i)
        foodFrames[static_cast<std::size_t>(i)] = foodOf(i).frames;
    engine::Sprite* background = engine::Sprite::create("EG_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    engine::Sprite* shelf = engine::Sprite::create("EG_Shelf.png");
    shelf->setPosition(kShelfPoint);
    addChild(shelf, kGameZ);
    buildRoundHud(this, values());
    buildSettingsPanel(*this);
    CharacterCreate();
    scheduleRandomExpression();
    buildShelves();
    buildPlateAndBubble();
    // The hand wiggles beside slot 2 of the first shelf, where the biscuit lies.
    buildHandHint();
    plateFood = engine::Sprite::create(eatingImage(wish, 1));
    plateFood->setPosition(kPlateFoodPoint);
    plateFood->setAnchorPoint(kPlateFoodAnchor);
    plateFood->setScale(DesignSpace::scaleAvg);
    addChild(plateFood, kGameZ);
    plateFood->setVisible(false);
    playEffect("Lets_Have_some_food_now.m4a");
    return true;
}

void EatingFood_PlayArea::buildShelves() {
    shelf1 = engine::Layer::create();
    shelf1->setPosition(Point(0, 0));
    addChild(shelf1, kGameZ);
    shelf2 = engine::Layer::create();
    shelf2->setPosition(Point(0, kShelfGap));
    addChild(shelf2, kGameZ);
    for (engine::Sprite** panel : {&shelf1Panel, &shelf2Panel}) {
        *panel = engine::Sprite::create("EG_Food_Thumb_Pannel.png");
        (*panel)->setPosition(Point(kSlotX, 0));
        (*panel)->setAnchorPoint(kPanelAnchor);
        (*panel)->setScale(DesignSpace::scaleAvg);
    }
    shelf1->addChild(shelf1Panel, kGameZ);
    shelf2->addChild(shelf2Panel, kGameZ);
    for (int i = 0; i < kFoodCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        shelf1Thumbs[index] = engine::Sprite::create(thumbImage(i));
        shelf1Thumbs[index]->setScale(DesignSpace::scaleAvg);
        shelf1Thumbs[index]->setTag(nextThumbTag);
        shelf1->addChild(shelf1Thumbs[index], kGameZ);
        shelf2Thumbs[index] = engine::Sprite::create(thumbImage(i));
        shelf2Thumbs[index]->setScale(DesignSpace::scaleAvg);
        shelf2Thumbs[index]->setTag(nextThumbTag);
        shelf2->addChild(shelf2Thumbs[index], kGameZ);
        ++nextThumbTag;
    }
    // Until Go both shelves hold the foods in index order, food k in slot k.
    shelf1Cursor = Point(kSlotX, kFirstSlotY);
    for (int k = 0; k < kFoodCount; ++k) {
        shelf1Thumbs[static_cast<std::size_t>(k)]->setPosition(shelf1Cursor);
        shelf2Thumbs[static_cast<std::size_t>(k)]->setPosition(shelf1Cursor);
        shelf1Cursor.y += kSlotStep;
    }
}

void EatingFood_PlayArea::buildPlateAndBubble() {
    plate = engine::Sprite::create("EG_Food_Plate.png");
    plate->setPosition(kPlatePoint);
    plate->setScale(DesignSpace::scaleAvg);
    addChild(plate, kGameZ);
    mouthTarget = engine::Sprite::create("Circle_Intersect.png");
    mouthTarget->setPosition(kMouthPoint);
    addChild(mouthTarget, kMouthTargetZ);
    mouthTarget->setVisible(false);
    thinkBubble = engine::Sprite::create("Think_Box.png");
    thinkBubble->setPosition(kBubblePoint);
    thinkBubble->setAnchorPoint(kBubbleAnchor);
    thinkBubble->setScale(DesignSpace::scaleAvg);
    addChild(thinkBubble, kGameZ);
    bubbleFood = engine::Sprite::create(thumbImage(0));
    const engine::Size bubble = thinkBubble->contentSize();
    bubbleFood->setPosition(Point(bubble.width * 0.5f, bubble.height / 1.5f));
    thinkBubble->addChild(bubbleFood, kGameZ);
    wish = kTutorialWish;
    bubbleFood->setTexture(thumbImage(wish));
    popUpBubble();
}

void EatingFood_PlayArea::popUpBubble() {
    thinkBubble->setScale(0.0f);
    thinkBubble->setVisible(true);
    thinkBubble->stopAllActions();
    thinkBubble->runAction(engine::ScaleTo::create(kBubblePopSeconds, DesignSpace::scaleAvg));
}

// --- Start of play and the conveyor -------------------------------------------------

void EatingFood_PlayArea::PlayAction() {
    startRoundClock();
    setTouchEnabled(true);
    Fruit_Self1_Change();
    Fruit_Self2_Change();
    // Its id is not kept: the next stop of all effects ends it (each wish
    // starts it again).
    loopEffect(kConveyorSound);
    startConveyor();
    Think_Fruit_Generate();
}

void EatingFood_PlayArea::startConveyor() {
    const float leg = paceOf(world()).conveyorLegSeconds;
    // Each shelf is hidden, reshuffled and shown again in one step while it
    // is below the screen, so no one sees a shelf change its order.
    shelf1->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(leg, Point(0, -kShelfGap)),
        engine::Hide::create(),
        engine::CallFunc::create(this, &EatingFood_PlayArea::Fruit_Self1_Change),
        engine::MoveTo::create(0.0f, Point(0, kShelfGap)),
        engine::Show::create(),
        engine::MoveTo::create(kSecondLegSeconds, Point(0, 0)),
    })));
    shelf2->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveTo::create(leg, Point(0, 0)),
        engine::MoveTo::create(kSecondLegSeconds, Point(0, -kShelfGap)),
        engine::Hide::create(),
        engine::CallFunc::create(this, &EatingFood_PlayArea::Fruit_Self2_Change),
        engine::MoveTo::create(0.0f, Point(0, kShelfGap)),
        engine::Show::create(),
    })));
}

void EatingFood_PlayArea::RND_FRUIT_GENERATOR_SELF1() {
    shuffleFoods(shelf1Order, shelf1Drawn, shelf1Count);
}

void EatingFood_PlayArea::RND_FRUIT_GENERATOR_SELF2() {
    shuffleFoods(shelf2Order, shelf2Drawn, shelf2Count);
}

void EatingFood_PlayArea::Fruit_Self1_Change() {
    RND_FRUIT_GENERATOR_SELF1();
    layOutThumbs(shelf1Thumbs, shelf1Order, shelf1Cursor);
}

void EatingFood_PlayArea::Fruit_Self2_Change() {
    RND_FRUIT_GENERATOR_SELF2();
    layOutThumbs(shelf2Thumbs, shelf2Order, shelf2Cursor);
}

void EatingFood_PlayArea::onGameOverStops() {
    GirlPlayArea::onGameOverStops();
    if (shelf1) shelf1->stopAllActions();
    if (shelf2) shelf2->stopAllActions();
}

// --- Wishes -------------------------------------------------------------------------

void EatingFood_PlayArea::Think_Fruit_Generate() {
    unschedule(&EatingFood_PlayArea::Eating_Particals);
    // A meal that ends under the result pop-up only stops its crumbs: no new
    // wish, no conveyor sound and no praise once the round is scored.
    if (isGameOverDone()) return;
    if (!tutorialDone) {
        // The tutorial's meal: the countdown starts; the plate stays busy until Go.
        tutorialDone = 1;
        startCountdown();
        return;
    }
    engine::audioEngine().stopAllEffects();
    loopEffect(kConveyorSound);
    playEffect("IdeaPopup.m4a");
    Appreciation_Sound();
    plateBusy = false;
    // One draw, nothing excluded: the new wish may repeat the last one.
    wish = static_cast<int>(engine::randomBelow(kFoodCount));
    bubbleFood->setTexture(thumbImage(wish));
    popUpBubble();
}

// --- Touches ------------------------------------------------------------------------

void EatingFood_PlayArea::storeShelfTouches() {
    shelf1Touch = shelf1->convertToNodeSpace(touchPoint);
    shelf2Touch = shelf2->convertToNodeSpace(touchPoint);
}

void EatingFood_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesBegan(touches);
    storeShelfTouches();
    eyeFollowBegan(touchPoint);
    pickWishedFood();
    // The plate food shows from its pick until it reaches the mouth, so a
    // food can be fed once only.
    if (plateBusy && plateFood->isVisible() && plateFood->boundingBox().containsPoint(touchPoint)) {
        plateFoodHeld = true;
        // Caught while it slides back to the plate: the slide stops, or its
        // remaining distance would add to the drag and leave the food off the plate.
        plateFood->stopAllActions();
    }
}

void EatingFood_PlayArea::pickWishedFood() {
    if (plateBusy) return;
    // A refused thumb does not end the loop; once the wished food is taken no
    // further thumb is tested.
    for (int i = 0; i < kFoodCount && !plateBusy; ++i) {
        const auto index = static_cast<std::size_t>(i);
        tryThumb(shelf1Thumbs[index], shelf1Touch);
        tryThumb(shelf2Thumbs[index], shelf2Touch);
    }
    if (plateBusy && !tutorialDone)
        HandHint::HintDragDemo(handHint, kPlateFoodPoint, kDragHintTarget, kDragHintReturn,
                               HandHint::LeadIn::ShowThenHalfSecond);
}

void EatingFood_PlayArea::tryThumb(engine::Sprite* thumb, Point touchInShelf) {
    if (plateBusy || !thumb->boundingBox().containsPoint(touchInShelf)) return;
    PopPulse(thumb);
    if (thumb->tag() != kFirstThumbTag + wish) {
        StepRefusal();
        return;
    }
    playEffect(formatNumber("EG_Food%d.m4a", wish + 1).c_str());
    plateBusy = true;
    plateFood->removeFromParent();
    plateFood = engine::Sprite::create(eatingImage(wish, 1));
    plateFood->setPosition(kPlateFoodPoint);
    plateFood->setAnchorPoint(kPlateFoodAnchor);
    plateFood->setScale(DesignSpace::scaleAvg);
    addChild(plateFood, kGameZ);
    plateFood->setVisible(true);
}

void EatingFood_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesMoved(touches);
    storeShelfTouches();
    eyeFollowMoved(touchPoint);
    if (!plateFoodHeld) return;
    plateFood->setPosition(touchPoint);
    if (!plateFood->boundingBox().intersectsRect(mouthTarget->boundingBox())) return;
    // At the mouth: the drag ends though the finger is still down.
    plateFoodHeld = false;
    plateFood->setVisible(false);
    plateFood->runAction(engine::MoveTo::create(kPlateFoodSlideSeconds, kPlateFoodEatenPoint));
    thinkBubble->runAction(engine::ScaleTo::create(kBubblePopSeconds, 0.0f));
    Fruit_Animation_Create_Play();
    if (!tutorialDone) {
        // No touch until Go (PlayAction turns it on again); the hint is done.
        setTouchEnabled(false);
        HandHint::HintPark(handHint, HandHint::Park::ScaleZeroThenHide);
    }
}

void EatingFood_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesEnded(touches);
    storeShelfTouches();
    eyeFollowRestore();
    releaseHeldAtTouchOff();
    eyeFollowRearm();
}

void EatingFood_PlayArea::releaseHeldAtTouchOff() {
    if (!plateFoodHeld) return;
    // Let go short of the mouth: back onto the plate, to be grabbed again.
    plateFoodHeld = false;
    plateFood->stopAllActions();
    plateFood->runAction(engine::MoveTo::create(kPlateFoodSlideSeconds, kPlateFoodPoint));
}

// --- The meal -------------------------------------------------------------------------

void EatingFood_PlayArea::Fruit_Animation_Create_Play() {
    const WorldPace& pace = paceOf(world());
    const int frames = foodFrames[static_cast<std::size_t>(wish)];
    if (eatingFood) eatingFood->removeFromParent();
    eatingFood = engine::Sprite::create(eatingImage(wish, 1));
    eatingFood->setPosition(DesignSpace::parkingPoint);
    eatingFood->setScale(DesignSpace::scaleAvg);
    addChild(eatingFood, kGameZ);
    eatingFood->setPosition(foodOf(wish).eatingPoint);
    eatingAnimation.reset(engine::Animation::create(pace.foodFrameSeconds));
    for (int frame = 1; frame <= frames; ++frame)
        eatingAnimation->addFrameWithFileName(eatingImage(wish, frame));
    // The sprite keeps the last frame until the next meal replaces it.
    eatingAction.reset(engine::Animate::create(eatingAnimation.get()));
    eatingFood->runAction(eatingAction.get());
    EatingExpression(frames);
    // Crumbs fall for the whole meal; the next wish stops them.
    unschedule(&EatingFood_PlayArea::Eating_Particals);
    schedule(&EatingFood_PlayArea::Eating_Particals, pace.foodFrameSeconds);
}

void EatingFood_PlayArea::EatingExpression(int chews) {
    // The score rises as the food reaches the mouth; the praise comes with
    // the next wish. The tutorial's meal scores nothing.
    if (tutorialDone) {
        score += 10;
        showScore();
    }
    const float chewFrame = paceOf(world()).chewFrameSeconds;
    engine::Animation* chew = engine::Animation::create(chewFrame);
    // Looped until the next stop of all effects: the next wish, the
    // countdown after the tutorial's meal, or the time-up.
    if (foodOf(wish).drinks) {
        loopEffect("Drink.m4a");
        // The drinking mouth, held for four frame times.
        for (int k = 0; k < 4; ++k)
            chew->addFrameWithFileName(formatNumbers("EG_Char%d_Lips_%d.png", kRigCharacter, 18));
    } else {
        loopEffect("Bite.m4a");
        for (int k = 1; k <= 4; ++k)
            chew->addFrameWithFileName(formatNumbers("EG_Char%d_Lips%d_Eating.png", kRigCharacter, k));
    }
    playEatingPose(engine::Sequence::create({
        engine::Repeat::create(engine::Animate::create(chew), chews),
        engine::CallFunc::create(this, &EatingFood_PlayArea::Think_Fruit_Generate),
        engine::CallFunc::create(this, &EatingFood_PlayArea::NormalExpression),
        engine::CallFunc::create(this, &EatingFood_PlayArea::CheckNormalExpression),
    }));
}

void EatingFood_PlayArea::Eating_Particals() {
    engine::ParticleSystem* system = engine::ParticleSystem::create("Eating_Food.plist");
    if (!system) return;
    system->setTextureFile(foodOf(wish).crumbTexture);
    system->setPosition(mouthTarget->position());
    system->setScale(1.0f);
    addChild(system, kCrumbsZ);
    crumbs = system;
}
