#include "care/Sewing_PlayArea.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"
#include "frame/SceneHelpers.h"
#include "frame/StepFeedback.h"

#include <string>

using engine::Point;
using SceneHelpers::addSprite;
using SceneHelpers::formatNumber;
using SceneHelpers::playEffect;

namespace {

constexpr int kSpots = Sewing_PlayArea::kSpotCount;
constexpr int kArrows = Sewing_PlayArea::kArrowCount;
constexpr int kStickers = Sewing_PlayArea::kStickerCount;

// The torn spots by world (worlds 2 and 4 share one row), in the body
// container, which sits at (0, 0): the layer's own points.
using SpotRow = std::array<Point, kSpots>;
// Indexed by world() - 1, so the order of the rows is the order of the worlds.
constexpr std::array<SpotRow, 4> kTornSpotsByWorld = {{
    {{{340, 255}, {350, 380}, {415, 315}, {430, 380}, {435, 235}}},
    {{{345, 385}, {410, 335}, {345, 260}, {415, 215}, {445, 405}}},
    {{{325, 410}, {435, 385}, {385, 320}, {325, 255}, {430, 215}}},
    {{{345, 385}, {410, 335}, {345, 260}, {415, 215}, {445, 405}}},
}};

// The torn spot: a small, randomly turned copy of the seam's first image.
constexpr float kSpotScale = 0.12f;
// Replaces only the y scale of a finished spot: 0.12 wide by 0.05 high, so the tear flattens into
// a seam.
constexpr float kStitchedSpotScaleY = 0.05f;
// The angle is the start minus a random share of the range: a draw of 0.5 gives -90 - 135 = -225
// degrees.
constexpr float kSpotRotationFrom = -90.0f;
constexpr float kSpotRotationRange = 270.0f;
constexpr float kPatchTurnDegrees = 45.0f;

// Drawing order: in the layer, and in the body container.
constexpr int kCloseUpZ = 10;
// The needle shares this layer with the arrows, above the cloth, seam and magnifier.
constexpr int kArrowZ = 11;
constexpr int kDoneParticlesZ = 12;
constexpr int kClothParticlesZ = 13;
constexpr int kPickerZ = 25;
constexpr int kThumbZ = 30;
constexpr int kSpotZ = 10;
constexpr int kPatchZ = 11;

// The close-up waits right of the screen and slides in over the dress.
constexpr Point kCloseUpWaitingPoint{1440, 375};
constexpr Point kCloseUpPoint{440, 375};
constexpr float kCloseUpSlideSeconds = 0.5f;
constexpr float kCloseUpLeaveDelaySeconds = 1.0f;
// The needle's slides in and out with the close-up, stopped by a grab while
// its turns go on.
constexpr int kNeedleSlideTag = 1;
constexpr float kSeamStartRotation = -50.0f;
constexpr Point kMagnifierAnchor{0.33f, 0.74f};
constexpr Point kNeedleAnchor{0.5f, 0.61f};
constexpr float kHandAboveSpot = 50.0f;

// The five strokes: where each starts from, its sound, its seam and how the
// needle and the arrows turn. Odd strokes run from their base up to the
// left; even strokes run down to the right and end at their base.
struct StrokeStep {
    const char* sound;
    const char* seamImage;
    float seamScaleY; // the first stroke sets it at once, the others scale to it
    float needleDegrees;
    float arrowDegrees;
};
// One base per stroke; sizing it by kArrows works because there are as many strokes as arrows in a
// stroke.
constexpr std::array<Point, kArrows> kStrokeBases = {{{370, 145}, {445, 240}, {540, 320}, {585, 405}, {635, 500}}};
constexpr std::array<StrokeStep, 5> kStrokeSteps = {{
    {"Needle_Down.m4a", "SewingAnimation1.png", 1.0f, 0, 45},
    {"Needle_Up.m4a", "SewingAnimation2.png", 0.9f, 180, 225},
    {"Needle_Down.m4a", "SewingAnimation3.png", 0.8f, 0, 45},
    {"Needle_Up.m4a", "SewingAnimation4.png", 0.7f, 180, 225},
    {"Needle_Down.m4a", "SewingAnimation5.png", 0.6f, 0, 45},
}};
// Distance between neighbouring arrows, so a stroke of five spans 140 across and 120 up.
constexpr Point kArrowStep{35, 30};
constexpr float kSeamScaleSeconds = 0.5f;
constexpr float kNeedleTurnSeconds = 0.5f;
constexpr float kArrowShowDelaySeconds = 0.5f;
constexpr float kFinishedSeamScaleY = 0.1f;
constexpr const char* kFinishedSeamImage = "SewingAnimation6.png";

// The arrow pulse: first 1.1 s after a step, then every 0.7 s.
constexpr float kPulseFirstSeconds = 1.1f;
// Longer than the two 0.3 s halves together, so one arrow is back at full size before the next
// starts to shrink.
constexpr float kPulseSeconds = 0.7f;
constexpr float kPulseHalfSeconds = 0.3f;
constexpr float kPulseScale = 0.8f;

// The sticker picker.
constexpr float kPickerAfterSpotSeconds = 2.5f;
constexpr float kThumbPopSeconds = 0.5f;
// As long as the thumbs take to shrink, so the board hides just as they vanish; the burst delay
// then counts from that moment.
constexpr float kPickerHideDelaySeconds = 0.5f;
constexpr float kPatchBurstDelaySeconds = 0.5f;
constexpr float kHappyAfterCloseSeconds = 1.0f;
constexpr Point kBoardPoint{384, 450};
constexpr int kThumbTagBase = 1000;
constexpr int kThumbColumns = 4;
constexpr Point kThumbTopLeft{155, 750};
constexpr float kThumbGap = 150.0f;
constexpr Point kPatchBurstOffset{15, 0};
constexpr const char* kPickerSound = "StickersPopup.m4a";

engine::Texture2D* image(const std::string& file) {
    return engine::TextureCache::shared().addImage(file);
}

// Arrow k of the stroke from `base`, odd (up to the left) or even (down to
// the right, ending at the base).
Point arrowPoint(Point base, int stroke, int k) {
    // Stroke 1 from (370, 145) puts arrow 0 on the base and arrow 4 at (230, 265).
    const float step = static_cast<float>(k);
    if (stroke % 2 == 1) return {base.x - kArrowStep.x * step, base.y + kArrowStep.y * step};
    // Even strokes count back from the far end: stroke 2 with base (445, 240) puts arrow 0 at
    // (305, 360) and arrow 4 on the base.
    const float last = static_cast<float>(kArrows - 1);
    return {base.x - kArrowStep.x * (last - step), base.y + kArrowStep.y * (last - step)};
}

engine::FiniteTimeAction* afterDelay(float delaySeconds, engine::FiniteTimeAction* action) {
    return engine::Sequence::create({engine::DelayTime::create(delaySeconds), action});
}

} // namespace

// --- Scene build ------------------------------------------------------------------

bool Sewing_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), world());
    thumbTagCounter = kThumbTagBase;
    engine::Sprite* background = engine::Sprite::create("Sewing_Bg_IPad.png");
    background->setPosition(DesignSpace::centre);
    addChild(background, 0);
    buildRoundHud(this, values());
    armCountdownStarter();
    buildSettingsPanel(*this);

    CharacterCreate();
    scheduleRandomExpression();
    buildSpotsAndPatches();
    buildCloseUp();
    buildPicker();

    playEffect("Use_Needle_Sticker.m4a");
    return true;
}

// Needs world() to be 1 to 4, since it picks the row of spot points directly.
void Sewing_PlayArea::buildSpotsAndPatches() {
    const SpotRow& spots = kTornSpotsByWorld[static_cast<std::size_t>(world() - 1)];
    for (std::size_t i = 0; i < tornSpots.size(); ++i) {
        engine::Sprite* spot = engine::Sprite::create("SewingAnimation0.png");
        spot->setPosition(DesignSpace::parkingPoint);
        spot->setScale(kSpotScale * DesignSpace::scaleAvg);
        spot->setRotation(kSpotRotationFrom - kSpotRotationRange * static_cast<float>(engine::random01()));
        bodyLayer->addChild(spot, kSpotZ);
        tornSpots[i] = spot;
    }
    // The spots must be in place before the hint and the patches are built, as both read their
    // positions from them.
    for (std::size_t i = 0; i < tornSpots.size(); ++i)
        tornSpots[i]->setPosition(spots[i]);

    // Hidden until Go; its small jump runs from here.
    buildHandHint(tornSpots[0]->position() + Point(0, kHandAboveSpot));

    for (std::size_t i = 0; i < patches.size(); ++i) {
        engine::Sprite* patch = addSprite(bodyLayer, "Sewing_Clothes1_Char.png", tornSpots[i]->position(), kPatchZ);
        // Follows the spot's random turn: a spot at -225 degrees gets a patch at -180.
        patch->setRotation(tornSpots[i]->rotation() + kPatchTurnDegrees);
        // Stays hidden, with sticker 1 as its first picture, until a thumb is chosen and swaps the
        // texture.
        patch->setVisible(false);
        patches[i] = patch;
    }
}

void Sewing_PlayArea::buildCloseUp() {
    clothCircle =
        addSprite(this, formatNumber("Sewing_Char%d_Cloth_Circle.png", kRigCharacter), kCloseUpWaitingPoint, kCloseUpZ);
    // tapSpot passes this value on, so it has to be 1 before the first spot opens.
    strokeStep = 1;
    stitchSprite = addSprite(this, "SewingAnimation0.png", kCloseUpWaitingPoint, kCloseUpZ);
    stitchSprite->setRotation(kSeamStartRotation);
    magnifier = addSprite(this, "Sewing_MagnifyingGlass.png", kCloseUpWaitingPoint, kCloseUpZ);
    magnifier->setAnchorPoint(kMagnifierAnchor);
    // The loop variable is a reference to the pointer, so each new sprite is stored in the member
    // array.
    for (engine::Sprite*& arrow : arrows) {
        arrow = addSprite(this, "Arrow_Hint.png", DesignSpace::parkingPoint, kArrowZ);
        arrow->setVisible(false);
    }
    needle = addSprite(this, "Needles.png", kCloseUpWaitingPoint, kArrowZ);
    needle->setAnchorPoint(kNeedleAnchor);
    needleTip = addSprite(this, "Circle_Intersect.png", DesignSpace::parkingPoint, kArrowZ);
    // Hidden for good: only its bounding box is used, to test against the arrows.
    needleTip->setVisible(false);
    strokeBases = kStrokeBases;
}

void Sewing_PlayArea::buildPicker() {
    pickerBackdrop = engine::MenuItemImage::create("Sewing_Board_Bg.png", "Sewing_Board_Bg.png");
    pickerBackdropMenu = engine::Menu::createWithItem(pickerBackdrop);
    pickerBackdropMenu->setPosition(DesignSpace::centre);
    addChild(pickerBackdropMenu, kPickerZ);
    pickerBackdropMenu->setVisible(false);

    pickerBoard = addSprite(this, "Sewing Board.png", kBoardPoint, kPickerZ);
    pickerBoard->setVisible(false);

    for (int k = 1; k <= kStickers; ++k) {
        const std::string file = formatNumber("Sewing_Clothes%d_Thumb.png", k);
        engine::MenuItemImage* thumb =
            engine::MenuItemImage::create(file, file, this, &Sewing_PlayArea::SewingClothes_ThumbAction);
        // Scale 0 and disabled is the closed state; SewingClothesThumb_Show and
        // SewingClothesThumb_Hide switch between it and the open one.
        thumb->setScale(0.0f);
        thumb->setEnabled(false);
        // Raised before use, so thumb k gets tag 1000 + k and the action can get the sticker
        // number back by subtraction.
        ++thumbTagCounter;
        thumb->setTag(thumbTagCounter);
        engine::Menu* menu = engine::Menu::createWithItem(thumb);
        menu->setPosition(DesignSpace::parkingPoint);
        addChild(menu, kThumbZ);
        // Filled row by row from the top left: at scale 0 and disabled in place.
        const int column = (k - 1) % kThumbColumns;
        // Thumb 6 has column 1 and row 1, so it sits at (305, 600); twenty thumbs fill five rows,
        // the last at y 150.
        const int row = (k - 1) / kThumbColumns;
        menu->setPosition(Point(kThumbTopLeft.x + kThumbGap * static_cast<float>(column),
                                kThumbTopLeft.y - kThumbGap * static_cast<float>(row)));
        stickerThumbs[static_cast<std::size_t>(k - 1)] = thumb;
        stickerThumbMenus[static_cast<std::size_t>(k - 1)] = menu;
    }
}

void Sewing_PlayArea::PlayAction() {
    // Its small jump runs from the build; Go shows it.
    if (handHint) handHint->setVisible(true);
    startRoundClock();
}

// --- Touch handlers -----------------------------------------------------------------

void Sewing_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesBegan(touches);
    eyeFollowBegan(touchPoint);
    tapSpot();
    // Only the needle under the finger; a closed close-up keeps it out of reach.
    if (needle->boundingBox().containsPoint(touchPoint)) {
        needleHeld = true;
        // Caught while it slides: the slide stops (its turn goes on), or its
        // rest would add to the drag.
        needle->stopActionByTag(kNeedleSlideTag);
    }
}

void Sewing_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesMoved(touches);
    eyeFollowMoved(touchPoint);
    if (needleHeld) {
        // The hit box follows the finger only while the needle is held, so a finger without the
        // needle passes no arrows.
        needleTip->setPosition(touchPoint);
        needle->setPosition(touchPoint);
    }
    // The flag stays set while the picker is open, but finishSpot has hidden the arrows by then,
    // so nothing more can be passed.
    if (!closeUpOpen) return;
    passNextArrow();
    for (bool done : arrowDone)
        if (!done) return;
    // Cleared before the next step is laid out; otherwise the next move would find five passed
    // arrows and skip a stroke.
    arrowDone.fill(false);
    // After stroke 5 this gives 6, which Sewing_Arrow_Set hands to finishSpot, and that sets it
    // back to 1.
    ++strokeStep;
    Sewing_Arrow_Set(strokeStep);
}

void Sewing_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesEnded(touches);
    eyeFollowRestore();
    eyeFollowRearm();
    letGoNeedle();
}

void Sewing_PlayArea::releaseHeldAtTouchOff() {
    letGoNeedle();
}

void Sewing_PlayArea::letGoNeedle() {
    // The needle stays where it was let go, inside the design area, so a
    // finger that slid off the view leaves it within reach; its hit box leaves.
    if (needleHeld) needle->setPosition(DesignSpace::clampToDesign(needle->position()));
    needleHeld = false;
    needleTip->setPosition(DesignSpace::parkingPoint);
}

void Sewing_PlayArea::runNeedleSlide(engine::FiniteTimeAction* slide) {
    needle->stopActionByTag(kNeedleSlideTag);
    slide->setTag(kNeedleSlideTag);
    needle->runAction(slide);
}

void Sewing_PlayArea::tapSpot() {
    if (closeUpOpen) return;
    // The ripple has just been centred on the touch: its box is the finger.
    const engine::Rect finger = rippleSprite->boundingBox();
    for (std::size_t i = 0; i < tornSpots.size(); ++i) {
        if (spotDone[i] || !tornSpots[i]->boundingBox().intersectsRect(finger)) continue;
        // The hand has shown the way; it does not come back.
        HandHint::HintPark(handHint, HandHint::Park::KeepVisible);
        closeUpOpen = true;
        for (engine::Sprite* piece : {clothCircle, stitchSprite, magnifier})
            piece->runAction(engine::MoveTo::create(kCloseUpSlideSeconds, kCloseUpPoint));
        runNeedleSlide(engine::MoveTo::create(kCloseUpSlideSeconds, kCloseUpPoint));
        currentSpot = static_cast<int>(i);
        Sewing_Arrow_Set(strokeStep);
        return;
    }
}

void Sewing_PlayArea::passNextArrow() {
    // At most one arrow a move, and only the one after the last passed.
    const engine::Rect tip = needleTip->boundingBox();
    for (std::size_t k = 0; k < arrows.size(); ++k) {
        engine::Sprite* arrow = arrows[k];
        // The visibility test also holds back a new stroke, whose arrows are still hidden for its
        // first half second, and the last test forces the order: arrow 2 waits for arrow 1.
        if (!arrow->isVisible() || arrowDone[k] || (k > 0 && !arrowDone[k - 1])) continue;
        if (!arrow->boundingBox().intersectsRect(tip)) continue;
        arrowDone[k] = true;
        for (std::size_t j = 0; j <= k; ++j)
            arrows[j]->setVisible(false);
        playEffect("Needle.m4a");
        // A hit box lying over two arrows therefore needs two moves to pass both.
        return;
    }
}

// --- Stitching -------------------------------------------------------------------------

void Sewing_PlayArea::Sewing_Arrow_Set(int step) {
    // Handled before the table is read, because kStrokeSteps has rows for steps 1 to 5 only.
    if (step == kSpotFinishedStep) {
        finishSpot();
        return;
    }
    if (step < 1 || step > kSpotFinishedStep) {
        engine::log("Sewing_Arrow_Set: no stitching step %d", step);
        return;
    }
    const StrokeStep& stroke = kStrokeSteps[static_cast<std::size_t>(step - 1)];
    playEffect(stroke.sound);
    stitchSprite->setTexture(image(stroke.seamImage));
    if (step == 1) {
        // Set without stopping actions: tapSpot has just started the seam's slide, and
        // stopAllActions would leave it off screen. It also undoes the flat 0.1 height left by the
        // previous spot.
        stitchSprite->setScale(DesignSpace::scaleAvg, stroke.seamScaleY * DesignSpace::scaleAvg);
    } else {
        // By now the slide is over, since it takes 0.5 s and the first stroke's arrows stay hidden
        // that long; only an older scale action is replaced.
        stitchSprite->stopAllActions();
        stitchSprite->runAction(engine::ScaleTo::create(kSeamScaleSeconds, DesignSpace::scaleAvg,
                                                        stroke.seamScaleY * DesignSpace::scaleAvg));
    }
    // The angle is absolute, so the needle swings between 0 and 180 degrees from stroke to stroke.
    needle->runAction(engine::RotateTo::create(kNeedleTurnSeconds, stroke.needleDegrees));
    const Point base = strokeBases[static_cast<std::size_t>(step - 1)];
    for (int k = 0; k < kArrows; ++k) {
        engine::Sprite* arrow = arrows[static_cast<std::size_t>(k)];
        arrow->setRotation(stroke.arrowDegrees);
        // Moved at once, unseen: the arrows are hidden, either from the build, by finishSpot or by
        // having been passed.
        arrow->setPosition(arrowPoint(base, step, k));
        // A new stroke's arrows show, and count, only after half a second.
        arrow->runAction(afterDelay(kArrowShowDelaySeconds, engine::Show::create()));
    }
    // Restarts the wait at 1.1 s. A pulse stops an arrow's actions, so one falling within the
    // first 0.5 s would cancel its pending Show and the arrow would stay hidden.
    unschedule(&Sewing_PlayArea::Sewing_Arrow_Animation);
    schedule(&Sewing_PlayArea::Sewing_Arrow_Animation, kPulseFirstSeconds);
}

void Sewing_PlayArea::Sewing_Arrow_Animation() {
    engine::Sprite* arrow = arrows[static_cast<std::size_t>(arrowPulseIndex)];
    arrow->stopAllActions();
    arrow->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kPulseHalfSeconds, kPulseScale * DesignSpace::scaleAvg),
        engine::ScaleTo::create(kPulseHalfSeconds, DesignSpace::scaleAvg),
    }));
    arrowPulseIndex = (arrowPulseIndex + 1) % kArrows;
    // Rescheduling after each pulse turns the longer first wait into the regular 0.7 s beat.
    unschedule(&Sewing_PlayArea::Sewing_Arrow_Animation);
    schedule(&Sewing_PlayArea::Sewing_Arrow_Animation, kPulseSeconds);
}

void Sewing_PlayArea::finishSpot() {
    Appreciation_Sound();
    unschedule(&Sewing_PlayArea::Sewing_Arrow_Animation);
    stitchSprite->stopAllActions();
    stitchSprite->runAction(
        engine::ScaleTo::create(kSeamScaleSeconds, DesignSpace::scaleAvg, kFinishedSeamScaleY * DesignSpace::scaleAvg));
    stitchSprite->setTexture(image(kFinishedSeamImage));
    strokeStep = 1;

    const auto spot = static_cast<std::size_t>(currentSpot);
    if (!spotDone[spot]) {
        doneParticles = StepSuccess(this, "Sewing_Particals_Done.plist", kCloseUpPoint, kDoneParticlesZ);
        spotDone[spot] = 1;
        tornSpots[spot]->setScaleY(kStitchedSpotScaleY * DesignSpace::scaleAvg);
        tornSpots[spot]->setTexture(image(kFinishedSeamImage));
        // A second praise line may follow the first at once.
        TimeBonus();
    }

    for (engine::Sprite* arrow : arrows) {
        arrow->stopAllActions();
        arrow->setPosition(DesignSpace::parkingPoint);
        arrow->setVisible(false);
    }
    for (engine::Sprite* piece : {clothCircle, stitchSprite, magnifier})
        piece->runAction(
            afterDelay(kCloseUpLeaveDelaySeconds, engine::MoveTo::create(kCloseUpSlideSeconds, kCloseUpWaitingPoint)));
    needleHeld = false;
    needleTip->setPosition(DesignSpace::parkingPoint);
    runNeedleSlide(
        afterDelay(kCloseUpLeaveDelaySeconds, engine::MoveTo::create(kCloseUpSlideSeconds, kCloseUpWaitingPoint)));

    unschedule(&Sewing_PlayArea::SewingClothesThumb_Show);
    scheduleOnce(&Sewing_PlayArea::SewingClothesThumb_Show, kPickerAfterSpotSeconds);
}

// --- Sticker picker --------------------------------------------------------------------

void Sewing_PlayArea::SewingClothesThumb_Show() {
    playEffect(kPickerSound);
    pickerBackdropMenu->setVisible(true);
    pickerBoard->setVisible(true);
    for (engine::MenuItemImage* thumb : stickerThumbs) {
        // Drops a shrink that may still be running from an earlier close, so that it cannot work
        // against the pop.
        thumb->stopAllActions();
        thumb->setEnabled(true);
        thumb->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kThumbPopSeconds, DesignSpace::scaleAvg)));
    }
}

void Sewing_PlayArea::SewingClothes_ThumbAction(engine::MenuItem* item) {
    if (!item) return;
    // The thumb's tag names its sticker: 1001-1020.
    const int sticker = item->tag() - kThumbTagBase;
    playEffect("Sticker_Placing.m4a");
    const auto spot = static_cast<std::size_t>(currentSpot);
    // The patch takes the tear's place at the same point; the spot stays hidden from here on.
    tornSpots[spot]->setVisible(false);
    patches[spot]->setVisible(true);
    // Tag 1007 gives sticker 7 and loads Sewing_Clothes7_Char.png.
    patches[spot]->setTexture(image(formatNumber("Sewing_Clothes%d_Char.png", sticker)));
    // The next spot can be tapped.
    closeUpOpen = false;
    SewingClothesThumb_Hide();
}

void Sewing_PlayArea::SewingClothesThumb_Hide() {
    playEffect(kPickerSound);
    pickerBackdropMenu->stopAllActions();
    pickerBackdropMenu->runAction(afterDelay(kPickerHideDelaySeconds, engine::Hide::create()));
    // Drops an earlier hide sequence with its burst, so closing twice in quick succession leaves
    // one burst.
    pickerBoard->stopAllActions();
    pickerBoard->runAction(engine::Sequence::create({
        engine::DelayTime::create(kPickerHideDelaySeconds),
        engine::Hide::create(),
        engine::DelayTime::create(kPatchBurstDelaySeconds),
        engine::CallFunc::create(this, &Sewing_PlayArea::Particals_Cloth_Thumb),
    }));
    for (engine::MenuItemImage* thumb : stickerThumbs) {
        thumb->stopAllActions();
        // Disabled at once, not after the shrink, so a second tap during the animation cannot
        // choose another sticker.
        thumb->setEnabled(false);
        thumb->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(kThumbPopSeconds, 0.0f)));
    }
    // The round's end reads the stitched spots; the picker follows each one
    // and closes only through a sticker or the result, so it is the fifth
    // sticker that ends it. FinishRound says the look is great.
    if (allTasksDone()) FinishRound();
    // A second close within 1 s starts the second over.
    unschedule(&Sewing_PlayArea::HappyExpression);
    // Waits 1 s, the same moment at which the burst appears on the patch.
    scheduleOnce(&Sewing_PlayArea::HappyExpression, kHappyAfterCloseSeconds);
}

// Reads currentSpot when it fires, not when the picker closed. The patch's position can be used as
// a layer point because the body container sits at (0, 0).
void Sewing_PlayArea::Particals_Cloth_Thumb() {
    const Point point = patches[static_cast<std::size_t>(currentSpot)]->position() + kPatchBurstOffset;
    clothParticles = StepSuccess(this, "Sewing_Cloth_Char_Particlas.plist", point, kClothParticlesZ);
}

// --- Round result ------------------------------------------------------------------------

bool Sewing_PlayArea::allTasksDone() const {
    for (unsigned char done : spotDone)
        if (!done) return false;
    return true;
}
