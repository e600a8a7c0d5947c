/*
 * Runs a clothes-ironing round: garments go one at a time from the pile to the board, get sprayed,
 * ironed and folded, and end in the result basket. Touch begin takes a garment or a tool and
 * counts fold taps, touch move does the dragging, spraying and smoothing, and touch end lets go
 * and checks for the finish. heldIndex is the garment in the drag, currentIndex the one on the
 * board, and garmentTaken stays set across both. The sprayed and ironed flags each open the next
 * step, while the opacity of the drops and wrinkles holds the progress within a step.
 */
#include "care/Iron_PlayArea.h"

#include "frame/SceneHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"
#include "frame/StepFeedback.h"
#include "shell/ButtonActions.h"

#include <algorithm>
#include <optional>
#include <string>

using engine::Point;
using SceneHelpers::addSprite;
using SceneHelpers::formatNumber;
using SceneHelpers::loopEffect;
using SceneHelpers::playEffect;
using SceneHelpers::stopAllEffects;

namespace {

// Tools and their rest points (design units) and depths.
constexpr Point kSteamPoint{250, 880};
constexpr Point kIronRest{500, 830};
constexpr Point kIronAnchor{0.13f, 0.2f};
constexpr Point kSprayRest{250, 830};
// Anchored at the middle of its bottom edge, the nozzle's box reaches up from the finger, so drops
// above the finger are sprayed too.
constexpr Point kNozzleAnchor{0.5f, 0.0f};
constexpr Point kSteamRest{530, 830};
constexpr int kToolZ = 22;
constexpr int kHeldToolZ = 25;
constexpr int kEffectZ = 20;
constexpr float kSprayParticlesAbove = 55;
constexpr float kToolBackSeconds = 0.3f;

// Baskets, board and garments. The pile basket and the board are where the
// frame's hand drags from and to at Go: the class's frame row holds them.
const Point kPileBasketPoint = frameValues(GameKind::Iron).hint.point;
constexpr Point kResultBasketPoint{600, 125};
const Point kBoardPoint = frameValues(GameKind::Iron).goHintPoint;
constexpr float kOnBoardSeconds = 0.3f;
constexpr float kBackToPileSeconds = 0.3f;
constexpr float kToResultSeconds = 0.5f;
constexpr int kFinishedZ = 15;
constexpr int kStepParticlesZ = 30;
constexpr const char* kStepParticles = "Cloth_Complete.plist";

// Water drops: where they lie at the build and on each new garment.
struct DropArea {
    Point corner;
    Point spread;
};
// Corner plus spread gives the range: x runs from 325 to 550 in both areas, y from 375 to 550 here
// and from 350 to 590 on a garment.
constexpr DropArea kDropsAtBuild{{325, 375}, {225, 175}};
constexpr DropArea kDropsOnGarment{{325, 350}, {225, 240}};
// Opacity gained or lost per touch move, so progress depends on the number of moves, not on time.
// A drop starting at 0 passes kSprayedAbove on its 30th sprayed move, at 30 x 5 = 150.
constexpr int kOpacityStep = 5;
constexpr int kSprayedAbove = 149;
constexpr uint32_t kDropPauseChoices = 3;
constexpr float kDropShortestPauseSeconds = 2.0f;

// Hand hint: the drag demos from the spray and from the iron, and the fast
// jump on the board.
constexpr Point kSprayHandPoint{250, 880};
constexpr Point kIronHandPoint{530, 830};
constexpr float kBoardJumpSeconds = 0.5f;
constexpr float kBoardJumpHeight = 100.0f;

// Fold taps that finish a garment of each kind; every tap but the last shows
// the next fold stage ("Iron_Pent2_3_Folding.png" for stage 3).
struct FoldRow {
    GarmentKind kind;
    int taps;
};
// Each garment kind needs a row, because foldTap reads the row it finds without testing for a
// miss.
constexpr FoldRow kFoldTaps[] = {
    {GarmentKind::Pent, 3},
    {GarmentKind::Shirts, 4},
    {GarmentKind::Shocks, 1},
    {GarmentKind::Shorts, 2},
};

// Returns null when the effect can't be created, so every later use of steam and sprayParticles
// tests the pointer first; the round plays on without the effect.
engine::ParticleSystem* addHiddenParticles(engine::Node* layer, const char* file, Point point, int z) {
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (!particles) return nullptr;
    particles->setPosition(point);
    particles->setVisible(false);
    layer->addChild(particles, z);
    return particles;
}

// A point of the area by two unit draws, x first.
Point drawPoint(const DropArea& area) {
    // Two statements fix the order of the draws; as arguments of one call they could be evaluated
    // in either order. Draws of 0.5 and 0.5 in kDropsAtBuild give (437.5, 462.5).
    const auto rx = static_cast<float>(engine::random01());
    const auto ry = static_cast<float>(engine::random01());
    return Point(area.corner.x + area.spread.x * rx, area.corner.y + area.spread.y * ry);
}

bool boxesMeet(const engine::Node* a, const engine::Node* b) {
    return a && b && a->boundingBox().intersectsRect(b->boundingBox());
}

// A node's box in its parent's space; none for a missing node.
std::optional<engine::Rect> boxOf(const engine::Node* node) {
    return node ? std::optional(node->boundingBox()) : std::nullopt;
}

// Whether `node` meets either box (none meets nothing). The loops over the
// drops take the tools' boxes once a move, not once a drop.
bool meetsEither(const engine::Node* node, const std::optional<engine::Rect>& first,
                 const std::optional<engine::Rect>& second) {
    if (!node || (!first && !second)) return false;
    const engine::Rect box = node->boundingBox();
    return (first && box.intersectsRect(*first)) || (second && box.intersectsRect(*second));
}

// The sum is clamped as an int before it is narrowed. Without that, 3 - 5 = -2 would wrap to 254
// and a nearly faded drop or wrinkle would jump back to almost full.
void changeOpacity(engine::Node* node, int delta) {
    node->setOpacity(static_cast<uint8_t>(std::clamp(node->opacity() + delta, 0, 255)));
}

} // namespace

// --- Build -------------------------------------------------------------------------

bool Iron_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), world());
    startPile(kIronPileSettings);
    addSprite(this, "Iron_Bg_IPad.png", DesignSpace::centre);
    buildRoundHud(this, values());
    armCountdownStarter();
    buildSettingsPanel(*this);
    buildHandHint();
    buildTools();
    pileBasket = addSprite(this, "Iron_Basket.png", kPileBasketPoint);
    resultBasket = addSprite(this, "Iron_Basket.png", kResultBasketPoint);
    buildPile();
    // Serves both as the drop target for a dragged garment and as the place where the step
    // particles appear.
    boardHitBox = HandHint::createHitBox(this, kBoardPoint);
    playEffect("Iron_Your_Clothes_Carefully.m4a");
    return true;
}

void Iron_PlayArea::buildTools() {
    steam = addHiddenParticles(this, "Iron_SMoke_Particals.plist", kSteamPoint, kEffectZ);
    iron = addSprite(this, "Iron.png", kIronRest, kToolZ);
    iron->setAnchorPoint(kIronAnchor);
    // The iron is grabbed and tested through this box, not through its picture, so the two must be
    // moved together at every step.
    ironHitBox = HandHint::createHitBox(this, kIronRest);
    sprayParticles = addHiddenParticles(this, "Spray_Particals.plist", kSteamPoint, kEffectZ);
    spray = addSprite(this, "Iron_Spray_Move.png", kSprayRest, kToolZ);
    nozzle = addSprite(this, "Intersec_Line.png", kSprayRest, kEffectZ);
    nozzle->setAnchorPoint(kNozzleAnchor);
    // The nozzle is an area to test against the drops, not a picture for the player.
    nozzle->setVisible(false);
    for (engine::Sprite*& drop : drops) {
        drop = engine::Sprite::create(formatNumber("Water_Drop%d.png", static_cast<int>(engine::randomBelow(2)) + 1));
        drop->setPosition(drawPoint(kDropsAtBuild));
        drop->setScale(DesignSpace::scaleAvg);
        addChild(drop, kEffectZ);
        // Opacity 0 stands for a dry garment. The pulse already runs but can't be seen until
        // spraying raises the opacity.
        drop->setOpacity(0);
        runDropPulse(drop);
    }
}

void Iron_PlayArea::buildPile() {
    RND_NO_GENERATOR();
    currentIndex = kNoGarment;
    makeGarments(this, &wrinkles);
    RND_CLOTH_GENERATOR(world());
    placeGarments(this, [this](int i, bool inPlay) {
        // Garments left out of this round count as done from the start. They can't be picked, and
        // allTasksDone waits only for those in play.
        if (!inPlay) garmentDone[static_cast<std::size_t>(i)] = true;
    });
    // Result k belongs to garment k: the same kind order.
    std::size_t k = 0;
    for (const GarmentKindRow& row : kGarmentKinds)
        for (int n = 1; n <= row.count; ++n, ++k) {
            results[k] =
                addSprite(this, garmentPicture("Iron_", {row.kind, row.word, n}, "_Folding.png"), kResultBasketPoint);
            // All results lie on the same point; finishGarment shows each one when its garment
            // arrives.
            results[k]->setVisible(false);
        }
}

// The pause is drawn once per call, 2, 3 or 4 s, and then repeats unchanged, so the drops fall out
// of step with one another. Stop a drop's old pulse before calling this again, or both would scale
// it at once.
void Iron_PlayArea::runDropPulse(engine::Sprite* drop) {
    const float pause = static_cast<float>(engine::randomBelow(kDropPauseChoices)) + kDropShortestPauseSeconds;
    // SquashStretch is a sequence of scale steps, so it can sit in one.
    auto* squash = static_cast<engine::FiniteTimeAction*>(SquashStretch());
    drop->runAction(
        engine::RepeatForever::create(engine::Sequence::create({engine::DelayTime::create(pause), squash})));
}

void Iron_PlayArea::PlayAction() {
    startRoundClock();
}

// --- Touches -----------------------------------------------------------------------

bool Iron_PlayArea::touchIn(const engine::Node* node) const {
    // The box is in the parent's space, so the node must be placed in the same space as
    // touchPoint.
    return node && node->boundingBox().containsPoint(touchPoint);
}

// onBoard() is tested first so that kNoGarment is never used as an index.
bool Iron_PlayArea::boardGarmentIroned() const {
    return onBoard() && ironed[static_cast<std::size_t>(currentIndex)];
}

bool Iron_PlayArea::allTasksDone() const {
    return std::all_of(garmentDone.begin(), garmentDone.end(), [](bool done) { return done; });
}

void Iron_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesBegan(touches);

    if (touchIn(ironHitBox) && garmentTaken) {
        // Three cases: an unsprayed garment refuses the iron and points to the spray, a sprayed
        // one starts the hold, and one already ironed leaves the iron where it is.
        if (!sprayed && !boardGarmentIroned()) {
            StepRefusal(spray, kSprayRest);
        } else if (!boardGarmentIroned()) {
            loopEffect("Iron.m4a");
            HandHint::HintHideInPlace(handHint);
            ironHeld = true;
            reorderChild(iron, kHeldToolZ);
            if (steam) {
                // A slide home from the last release may still be running, and its closing Hide
                // would switch the steam off in the middle of this hold.
                steam->stopAllActions();
                steam->setVisible(true);
                steam->setPosition(touchPoint);
            }
        }
    }

    if (touchIn(spray)) {
        // Spraying is open only from the pick until the drops are complete; after that, or with no
        // garment taken, the touch is refused.
        if (garmentTaken && !sprayed) {
            loopEffect("Single_Spray.m4a");
            HandHint::HintHideInPlace(handHint);
            sprayHeld = true;
            reorderChild(spray, kHeldToolZ);
        } else {
            StepRefusal();
        }
    }

    // Nothing is taken while a garment lies on the board (garmentTaken is set).
    const bool boardFree = !boardGarmentIroned() || garmentDone[static_cast<std::size_t>(currentIndex)];
    if (boardFree) {
        const bool picked = PickFromPile(
            touchPoint, pileBasket, garmentTaken, [this](int i) { return !garmentDone[static_cast<std::size_t>(i)]; },
            boardFree);
        // Taken again while it slides back to the pile: the slide stops, or
        // its rest would add to the drag.
        if (picked) garments[static_cast<std::size_t>(heldIndex)]->stopAllActions();
    } else {
        // The ironed garment waits to be folded: it pops at every touch.
        PopPulse(garments[static_cast<std::size_t>(currentIndex)]);
    }

    // Tested after the pick, so a tap that finishes this garment can't also take the next one from
    // the pile.
    if (boardGarmentIroned() && touchIn(garments[static_cast<std::size_t>(currentIndex)])) foldTap();
}

void Iron_PlayArea::foldTap() {
    playEffect("ClothFolding.m4a");
    const int c = currentIndex;
    engine::Sprite* garment = garments[static_cast<std::size_t>(c)];
    const auto kind = garmentOfTag(garment->tag());
    if (!kind) return;
    const FoldRow* row = std::find_if(std::begin(kFoldTaps), std::end(kFoldTaps),
                                      [&](const FoldRow& r) { return r.kind == kind->kind; });
    if (row->taps > 1) {
        // Stage k shows at fold count k; the last tap brings it one past the stages.
        ++foldCount;
        // Ironing leaves foldCount at 1. For Pent with 3 taps, the first tap makes it 2 and shows
        // stage 2, the second shows stage 3, and the third makes it 4, which is past 3, so the
        // garment is finished.
        if (foldCount <= row->taps) {
            garment->setTexture(garmentPicture("Iron_", *kind, "_" + std::to_string(foldCount) + "_Folding.png"));
            return;
        }
    }
    finishGarment(c);
}

// Resets everything that belongs to one garment, so that the next can be taken and must be sprayed
// again. The index comes by value, since currentIndex is cleared on the way.
void Iron_PlayArea::finishGarment(int index) {
    const auto c = static_cast<std::size_t>(index);
    engine::Sprite* garment = garments[c];
    const auto kind = garmentOfTag(garment->tag());
    sprayed = false;
    reorderChild(garment, kFinishedZ);
    garment->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kToResultSeconds, kResultBasketPoint), engine::Hide::create()}));
    reorderChild(results[c], kFinishedZ);
    // The delay equals the garment's travel time, so the folded result appears just as the garment
    // hides at the basket.
    results[c]->runAction(
        engine::Sequence::create({engine::DelayTime::create(kToResultSeconds), engine::Show::create()}));
    garmentDone[c] = true;
    foldCount = 0;
    currentIndex = kNoGarment;
    heldIndex = kNoGarment;
    // Reopens the pile; until here the flag kept any second garment from being taken.
    garmentTaken = false;
    HandHint::HintPark(handHint, HandHint::Park::HideThenScaleZero);
    stepParticles = StepSuccess(this, kStepParticles, boardHitBox->position(), kStepParticlesZ);
    // Socks take the usual praise rule; the garments that need folding are always praised.
    TimeBonus(kind && kind->kind == GarmentKind::Shocks ? BonusPraise::MultipleOf20Or15 : BonusPraise::Always);
}

void Iron_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesMoved(touches);
    if (sprayHeld) sprayOverDrops();
    // Without the sprayed test, a held iron would smooth a dry garment.
    if (ironHeld && sprayed) ironOverGarment();
    // A garment on the board doesn't follow the finger, because dropHeldGarment has cleared
    // heldIndex by then.
    if (isGarmentIndex(heldIndex) && !garmentDone[static_cast<std::size_t>(heldIndex)] && garmentTaken)
        garments[static_cast<std::size_t>(heldIndex)]->setPosition(touchPoint);
}

void Iron_PlayArea::sprayOverDrops() {
    // Stops a slide home that may still be running, which would pull against the finger.
    spray->stopAllActions();
    spray->setPosition(touchPoint);
    nozzle->setPosition(touchPoint);
    if (sprayParticles) {
        sprayParticles->setPosition(touchPoint.x, touchPoint.y + kSprayParticlesAbove);
        sprayParticles->setVisible(true);
    }
    // Both boxes are taken after the move above, so the drops are tested against the new position.
    const std::optional<engine::Rect> nozzleBox = boxOf(nozzle), sprayBox = boxOf(spray);
    for (engine::Sprite* drop : drops)
        if (meetsEither(drop, nozzleBox, sprayBox)) changeOpacity(drop, kOpacityStep);
    const bool allShow =
        std::all_of(drops.begin(), drops.end(), [](const engine::Sprite* d) { return d->opacity() > kSprayedAbove; });
    // Every drop must pass the limit, so one missed drop holds the step open. Once sprayed is set,
    // further moves of the same hold leave here and the step is rewarded once.
    if (!allShow || sprayed) return;
    sprayed = true;
    stepParticles = StepSuccess(this, kStepParticles, boardHitBox->position(), kStepParticlesZ);
    // Brings all drops to the same full level, from which the iron needs 255 / 5 = 51 moves to
    // fade each one.
    for (engine::Sprite* drop : drops)
        drop->setOpacity(255);
    HandHint::HintDragDemo(handHint, kIronHandPoint, kBoardPoint, kIronHandPoint, HandHint::LeadIn::ShowThenHalfSecond);
}

void Iron_PlayArea::ironOverGarment() {
    iron->stopAllActions();
    // The hit box may still slide home from a release just before.
    ironHitBox->stopAllActions();
    iron->setPosition(touchPoint);
    ironHitBox->setPosition(touchPoint);
    if (steam) {
        steam->setVisible(true);
        steam->setPosition(touchPoint);
    }
    // Smoothing needs contact with the garment on the board, while the drops further down fade
    // wherever the iron meets them.
    if (onBoard() && boxesMeet(ironHitBox, garments[static_cast<std::size_t>(currentIndex)])) {
        const auto c = static_cast<std::size_t>(currentIndex);
        engine::Sprite* wrinkle = wrinkles[c];
        if (wrinkle->opacity() == 0) {
            // The move after the one that smoothed the last wrinkle finishes it.
            if (!ironed[c]) {
                // Guarded by ironed, because the hold usually goes on after this move and would
                // otherwise repeat the reward and restart the hint.
                stepParticles = StepSuccess(this, kStepParticles, boardHitBox->position(), kStepParticlesZ);
                if (handHint) {
                    handHint->stopAllActions();
                    handHint->setVisible(true);
                    handHint->setPosition(kBoardPoint);
                }
                HandHint::HintJumpLoop(handHint, kBoardJumpSeconds, kBoardJumpHeight, HandHint::JumpEase::None);
            }
            // Drops the iron missed are cleared too, so the next garment starts dry and has to be
            // sprayed from 0.
            for (engine::Sprite* drop : drops) {
                drop->stopAllActions();
                drop->setOpacity(0);
            }
            wrinkle->setOpacity(0);
            ironed[c] = true;
            // Folding counts from 1: the flat garment is stage 1, and the first tap leads to stage
            // 2.
            foldCount = 1;
        } else {
            changeOpacity(wrinkle, -kOpacityStep);
        }
    }
    const std::optional<engine::Rect> hitBox = boxOf(ironHitBox), ironBox = boxOf(iron);
    for (engine::Sprite* drop : drops) {
        if (!meetsEither(drop, hitBox, ironBox)) continue;
        if (drop->opacity() == 0)
            drop->stopAllActions();
        else
            changeOpacity(drop, -kOpacityStep);
    }
}

void Iron_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesEnded(touches);
    // Runs before the fold reminder, since letting go of a tool stops all effects and would cut
    // the voice off.
    releaseTools();
    // Until the first fold tap, every touch end reminds.
    if (boardGarmentIroned() && foldCount == 1) {
        // foldCount is 1 only between ironing and the first fold tap, which raises it to 2 or, for
        // a one-tap garment, finishes it and resets it to 0.
        stopAllEffects();
        playEffect("Its_Time_To_Fold_It.m4a");
    }
    if (isGarmentIndex(heldIndex)) dropHeldGarment();
    // Later touch ends find the round finished already; FinishRound then does nothing.
    if (allTasksDone()) FinishRound();
}

// Lets go as a touch end does, but without the fold reminder or the finish check.
void Iron_PlayArea::releaseHeldAtTouchOff() {
    releaseTools();
    if (isGarmentIndex(heldIndex)) dropHeldGarment();
}

void Iron_PlayArea::releaseTools() {
    if (sprayHeld) {
        stopAllEffects();
        reorderChild(spray, kToolZ);
        if (sprayParticles) sprayParticles->setVisible(false);
        // Takes the nozzle's box away from the drops; the next spray move brings it back to the
        // finger.
        nozzle->setPosition(DesignSpace::parkingPoint);
        spray->stopAllActions();
        spray->runAction(engine::MoveTo::create(kToolBackSeconds, kSprayRest));
        sprayHeld = false;
    }
    if (ironHeld) {
        stopAllEffects();
        reorderChild(iron, kToolZ);
        iron->stopAllActions();
        ironHitBox->stopAllActions();
        if (steam) steam->stopAllActions();
        iron->runAction(engine::MoveTo::create(kToolBackSeconds, kIronRest));
        // Same time and target as the iron's slide, so the box stays on the picture all the way.
        ironHitBox->runAction(engine::MoveTo::create(kToolBackSeconds, kIronRest));
        if (steam)
            steam->runAction(engine::Sequence::create(
                {engine::MoveTo::create(kToolBackSeconds, kSteamRest), engine::Hide::create()}));
        ironHeld = false;
    }
}

// Settles a drag: meeting the board puts the garment on it, and anything else sends it back to the
// pile. Does nothing unless a garment is taken.
void Iron_PlayArea::dropHeldGarment() {
    if (!garmentTaken) return;
    engine::Sprite* garment = garments[static_cast<std::size_t>(heldIndex)];
    if (boxesMeet(garment, boardHitBox)) {
        garment->stopAllActions();
        garment->runAction(engine::Spawn::create(
            {engine::MoveTo::create(kOnBoardSeconds, kBoardPoint), engine::ScaleTo::create(kOnBoardSeconds, 1.0f)}));
        // The garment passes from the drag to the board, but garmentTaken stays set: it keeps the
        // pile closed and lets the spray and iron be used.
        currentIndex = heldIndex;
        heldIndex = kNoGarment;
        for (engine::Sprite* drop : drops) {
            // Ends the old pulse before a new one starts. Opacity is left alone here, as the build
            // or the last ironing has already set it to 0.
            drop->stopAllActions();
            drop->setPosition(drawPoint(kDropsOnGarment));
            runDropPulse(drop);
        }
        HandHint::HintDragDemo(handHint, kSprayHandPoint, kBoardPoint, kSprayHandPoint,
                               HandHint::LeadIn::ShowThenHalfSecond);
    } else {
        garment->stopAllActions();
        garment->runAction(engine::MoveTo::create(kBackToPileSeconds, kPileBasketPoint));
        heldIndex = kNoGarment;
        // Back in the pile, the garment may be taken again at once, even during its slide.
        garmentTaken = false;
    }
}
