/*
 * Runs a laundry round as a chain of steps, most of them taken at touch ends: load the clothes,
 * add powder, switch on, wash, dry, switch off, take the clothes out. Boolean flags hold the
 * progress, and a step checks the flags set by earlier steps. touchesBegan picks up clothes and
 * starts a press on the tap; from then on the scheduled Tap_Btn_Action counts the run down by
 * itself. dryDone splits the chain: before it touch ends go to runLoadingChecks, after it to
 * runUnloadingChecks. The loaded and unloaded arrays decide when the drum is full and when the
 * round is won.
 */
#include "care/Washing_PlayArea.h"

#include "frame/SceneHelpers.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"

#include <algorithm>

using engine::Point;
using SceneHelpers::addSprite;
using SceneHelpers::formatNumber;
using SceneHelpers::loopEffect;
using SceneHelpers::playEffect;
using SceneHelpers::stopAllEffects;

namespace {

// Pictures that a step swaps (each pair shares one size, so the box stays).
constexpr const char* kDoorClosed = "Washing_Door_Close.png";
constexpr const char* kDoorOpen = "Washing_Door_Opan.png";
constexpr const char* kDrawerClosed = "Washing_Box_Close.png";
constexpr const char* kDrawerOpen = "Washing_Box_Open.png";
constexpr const char* kSwitchOn = "Washing_On.png";
constexpr const char* kSwitchOff = "Washing_Off.png";
constexpr const char* kTapNormal = "Washing_Tap_Normal.png";
constexpr const char* kTapPressed = "Washing_Tap_Press.png";
constexpr const char* kWashTitle = "Washing_Tap_WashCloth_Title.png";
constexpr const char* kDryTitle = "Washing_Tap_DryCloth_Title.png";
// Goes into the garments' picture names when the drawer shuts, so the clothes come out of the drum
// clean.
constexpr const char* kCleanSuffix = "_Clean.png";

// Build points (design units) and depths.
constexpr Point kBasketPoint{550, 100};
constexpr Point kPipePoint{170, 254};
constexpr Point kSwitchPlugPoint{665, 470};
constexpr Point kMachinePoint{384, 375};
constexpr Point kCounterPoint{532, 560};
constexpr Point kDrumPoint{405, 342};
constexpr Point kBubblesPoint{392, 348};
constexpr Point kDrawerPoint{384, 553};
constexpr Point kPowderButtonPoint{460, 860};
constexpr Point kPowderPourPoint{435, 640};
constexpr Point kSwitchPoint{283, 534};
constexpr Point kDialPoint{218, 543};
constexpr Point kTapPoint{150, 70};
constexpr Point kTapTitlePoint{300, 70};
constexpr int kBasketDownZ = 1;
constexpr int kBasketUpZ = 15;
constexpr int kBubblesZ = 16;
// The door lies above what is in the drum: dropped garments and bubbles sit at 16. The upper
// basket picture is at 15 and garments going home are at 14, which puts them between the two
// basket pictures (1 and 15).
constexpr int kDoorZ = 17;
constexpr int kDrawerZ = 1;
constexpr int kCounterFontSize = 30;
// The score falls by one every second of the round; a praise line plays at
// each multiple of this.
constexpr int kPraiseScoreMultiple = 5;

// The door's touch target: shut, open, and away while the clean clothes come out.
constexpr Point kDoorBoxShut{505, 345};
constexpr Point kDoorBoxOpen{330, 340};

// Hand hint points and values.
constexpr Point kDragDemoStart{605, 150};
constexpr Point kDragDemoTarget{384, 465};
constexpr Point kDrawerHandPoint{384, 625};
constexpr Point kPowderHandPoint{560, 860};
constexpr Point kSwitchHandPoint{280, 625};
constexpr Point kTapHandPoint{100, 120};
constexpr Point kDrumHandPoint{400, 335};
// The hand wiggles at the door from Go on: the class's frame row holds it.
const Point kDoorHandPoint = frameValues(GameKind::Washing).goHintPoint;
constexpr Point kUnloadHandPoint{425, 384};
constexpr float kJumpRotation = -55.0f;
constexpr float kJumpSeconds = 1.0f;
constexpr float kJumpHeight = 50.0f;

// Garments: a dropped one lands in a 70 × 70 square of the drum; a missed or
// unloaded one slides past the basket's edge back to its home point.
constexpr Point kDrumLandingCorner{365, 305};
// The landing square runs from (365, 305) to (435, 375), around the drum's point at (405, 342).
constexpr float kDrumLandingSpread = 70;
constexpr int kDroppedZ = 16;
constexpr int kUnloadedZ = 14;
constexpr Point kBasketEdgePoint{630, 275};
constexpr float kLandSeconds = 0.3f;
constexpr float kToEdgeSeconds = 0.2f;
// A missed garment needs 0.2 s to the edge and 0.1 s home, together the same 0.3 s as a landing.
constexpr float kToHomeSeconds = 0.1f;

// The press and its run.
constexpr float kTickSeconds = 0.1f;
// Three of these steps make one shake of 0.15 s: to 1°, to -1° and back to 0°.
constexpr float kShakeStepSeconds = 0.05f;
constexpr float kShakeDegrees = 1.0f;
constexpr float kDrumTurnDegrees = 45.0f;
// Each tick moves the drums' opacities by 17/8, cut to a whole number: the
// dirty picture falls by 3 (never below 0), the clean one rises by 2 (never
// above 255).
constexpr double kFadeStep = 17.0 / 8.0;

constexpr float kPowderFrameSeconds = 0.1f;
// Twenty frames of 0.1 s pour for 2 s, which is also how long the powder button stays hidden.
constexpr int kPowderFrames = 20;
constexpr float kPowderButtonBackSeconds = 2.0f;

// The tap's picture doubles as its pressed state, and this reads it back. A null sprite, or one
// without a texture, counts as not showing the file.
bool shows(const engine::Sprite* sprite, const char* file) {
    return sprite && sprite->texture() && sprite->texture()->fileName() == file;
}

} // namespace

// --- Build -------------------------------------------------------------------------

bool Washing_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    starThresholds = starThresholdsFor(gameKind(), world());
    startPile(kWashingPileSettings);
    addSprite(this, "Washing_Bg_IPad.png", DesignSpace::centre);
    buildRoundHud(this, values());
    armCountdownStarter();
    buildSettingsPanel(*this);
    buildHandHint();
    buildMachine();
    buildPile();
    drumHitBox = HandHint::createHitBox(this, kDrumPoint);
    tap = addSprite(this, kTapNormal, kTapPoint);
    tapTitle = addSprite(this, kWashTitle, kTapTitlePoint);
    return true;
}

void Washing_PlayArea::buildMachine() {
    basketDown = addSprite(this, "Washing_Basket_Down.png", kBasketPoint, kBasketDownZ);
    basketUp = addSprite(this, "Washing_Basket_Up.png", kBasketPoint, kBasketUpZ);
    addSprite(this, "Washing_Pipe.png", kPipePoint);
    addSprite(this, "Washing_Switch_Plug.png", kSwitchPlugPoint);
    innerView = addSprite(this, "Washing_Inner_View.png", kMachinePoint);
    machineBody = addSprite(this, "Washing_Machine.png", kMachinePoint);
    // The wash starts with a full counter; after this it is refilled in startPress, for drying
    // presses.
    washCounter = kRunTicks;
    counterLabel = engine::Label::create("00:00", "LiquidCrystal-Bold", kCounterFontSize);
    counterLabel->setPosition(kCounterPoint);
    counterLabel->setColor(engine::Color3B::white());
    addChild(counterLabel);
    cleanDrum = addSprite(this, "Washing_Clothes_Clean.png", kDrumPoint);
    // The clean picture starts transparent and the dirty one opaque, so the ticks can fade one
    // into the other. The dirty one is shown when the drawer shuts, the clean one at the first
    // tick.
    cleanDrum->setOpacity(0);
    cleanDrum->setVisible(false);
    dirtyDrum = addSprite(this, "Washing_Clothes_Dirty.png", kDrumPoint);
    dirtyDrum->setOpacity(255);
    dirtyDrum->setVisible(false);
    bubbles = engine::ParticleSystem::create("Washing_Bubble.plist");
    if (bubbles) {
        bubbles->setPosition(kBubblesPoint);
        // Hidden by scale, not by visibility: a tick sets it to 1 and the end of a run back to 0.
        // The particle system may be null, so those places check it as well.
        bubbles->setScale(0.0f);
        addChild(bubbles, kBubblesZ);
    }
    door = addSprite(this, kDoorClosed, kMachinePoint, kDoorZ);
    drawer = addSprite(this, kDrawerClosed, kDrawerPoint, kDrawerZ);
    powderButton = addSprite(this, "Washing_Powder_Btn.png", kPowderButtonPoint);
    powderPour = addSprite(this, "Washing_Powder1_Anim.png", kPowderPourPoint);
    powderPour->setVisible(false);
    machineSwitch = addSprite(this, kSwitchOn, kSwitchPoint);
    machineDial = addSprite(this, "Washing_Rotate.png", kDialPoint);
    doorHitBox = HandHint::createHitBox(this, kDoorBoxShut);
}

// Garments out of play are marked loaded and unloaded at once, so the tests over the whole arrays
// wait only for those in play; without this the door could never be shut. Garments in play get
// their home point from where the pile placed them, and dropHeldGarment and runUnloadingChecks
// slide them back there.
void Washing_PlayArea::buildPile() {
    RND_NO_GENERATOR();
    makeGarments(this);
    RND_CLOTH_GENERATOR(world());
    placeGarments(this, [this](int i, bool inPlay) {
        const auto k = static_cast<std::size_t>(i);
        if (!inPlay) {
            loaded[k] = true;
            unloaded[k] = true;
        } else {
            homePoints[k] = garments[k]->position();
        }
    });
}

void Washing_PlayArea::PlayAction() {
    startRoundClock();
}

// --- Touches -----------------------------------------------------------------------

bool Washing_PlayArea::touchIn(const engine::Node* node) const {
    // A null node is never hit, so callers need no check of their own. Visibility is not tested
    // here, which is one reason the steps guard themselves with flags: the powder button could
    // otherwise be tapped again while hidden.
    return node && node->boundingBox().containsPoint(touchPoint);
}

bool Washing_PlayArea::allGarmentsLoaded() const {
    return std::all_of(loaded.begin(), loaded.end(), [](bool in) { return in; });
}

void Washing_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesBegan(touches);
    if (!dryDone)
        PickFromPile(
            touchPoint, basketUp, garmentHeld, [this](int i) { return !loaded[static_cast<std::size_t>(i)]; },
            doorOpened);
    // The same touch starts washing and drying; dryPhase only decides whether startPress refills
    // the counter. Once dryDone is set the tap no longer reacts, although machineOn stays true
    // until the switch is tapped.
    if (touchIn(tap) && machineOn && !(dryPhase && dryDone)) startPress();
}

void Washing_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesMoved(touches);
    if (isGarmentIndex(heldIndex) && !loaded[static_cast<std::size_t>(heldIndex)] && garmentHeld) {
        engine::Sprite* garment = garments[static_cast<std::size_t>(heldIndex)];
        // A slide back to the basket may still be running when the garment is caught; left alone
        // it would pull against the finger.
        garment->stopAllActions();
        garment->setPosition(touchPoint);
    }
    if (machineOn && !touchIn(tap)) {
        // Sliding back onto the tap does not restart the press; the counter
        // keeps its value for the next one.
        const bool pressRunning = shows(tap, kTapPressed);
        unschedule(&Washing_PlayArea::Tap_Btn_Action);
        dirtyDrum->stopAllActions();
        tap->setTexture(kTapNormal);
        // With the machine on, a move anywhere off the tap gets here, so the sounds are cut only
        // if a press was really running; otherwise a small move would silence a spoken prompt. The
        // state has to be read before the tap's picture is reset above, because that picture is
        // its record.
        if (pressRunning) {
            stopAllEffects();
            stopShaking();
        }
    }
}

void Washing_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    PlayArea::touchesEnded(touches);
    // The pop-up takes every new touch; one that began before it opened ends
    // here and must not stop the result's voice with the door line.
    if (isGameOverDone()) return;
    // The tick can set dryDone while the finger still rests on the tap, so the release that
    // follows already takes the unloading path.
    if (!dryDone)
        runLoadingChecks();
    else
        runUnloadingChecks();
    // Between the end of the wash and the first drying press, every touch end reminds.
    if (dryPhase && !dryDone && washCounter == 0) playEffect("Try_To_Dry_Them.m4a");
    // The last garment out wins the round; the door need not be shut again. This comes after the
    // unloading checks, so parking hides the hand they have just pointed at the drum. allTasksDone
    // stays true from then on, and roundFinished keeps later touch ends from finishing the round
    // twice.
    if (allTasksDone() && !roundFinished) {
        HandHint::HintPark(handHint, HandHint::Park::Hide);
        roundFinished = true;
        FinishRound();
    }
}

// These are separate ifs, not an else chain, so one touch end passes through them all and the
// flags alone keep the steps in order. The drop stands before the count of loaded garments so that
// the last drop is noticed in the same touch end. The test for shutting the door has run by then,
// so shutting it takes another touch.
void Washing_PlayArea::runLoadingChecks() {
    if (touchIn(doorHitBox) && !doorOpened) {
        stopAllEffects();
        playEffect("Door_Open.m4a");
        playEffect("Its_Time_To_Add_Your_Dirty_Clothes.m4a");
        // Stays true while the door is shut for the run; doorShut tells that state apart. It is
        // cleared when the door is closed after unloading.
        doorOpened = true;
        door->setTexture(kDoorOpen);
        // The touch target moves with the door's picture, so the tap that shuts the door is looked
        // for where the open door now is.
        doorHitBox->setPosition(kDoorBoxOpen);
        if (handHint) handHint->setRotation(0.0f);
        HandHint::HintDragDemo(handHint, kDragDemoStart, kDragDemoTarget, kDragDemoStart,
                               HandHint::LeadIn::ShowThenHalfSecond);
    }
    if (touchIn(doorHitBox) && doorOpened && allLoaded && !doorShut) {
        playEffect("Door_Open.m4a");
        doorShut = true;
        door->setTexture(kDoorClosed);
        doorHitBox->setPosition(kDoorBoxShut);
        pointAndJump(kDrawerHandPoint, false);
    }
    if (touchIn(drawer) && !drawerOpened && doorShut) {
        stopAllEffects();
        playEffect("Powder_Drawer_Open.m4a");
        playEffect("Lets_Add_Some_Detergent.m4a");
        drawerOpened = true;
        drawer->setTexture(kDrawerOpen);
        wiggleAt(kPowderHandPoint, false);
    }
    if (touchIn(powderButton) && drawerOpened && !powderPoured) {
        powderButton->setVisible(false);
        // The button comes back by itself, but powderPoured keeps it from pouring a second time.
        powderButton->runAction(
            engine::Sequence::create({engine::DelayTime::create(kPowderButtonBackSeconds), engine::Show::create()}));
        engine::Animation* pouring = engine::Animation::create(kPowderFrameSeconds);
        for (int n = 1; n <= kPowderFrames; ++n) {
            pouring->addFrameWithFileName(formatNumber("Washing_Powder%d_Anim.png", n));
        }
        powderPour->runAction(engine::Sequence::create(
            {engine::Show::create(), engine::Animate::create(pouring), engine::Hide::create()}));
        powderPoured = true;
        if (handHint) {
            handHint->stopAllActions();
            handHint->setVisible(false);
            handHint->setPosition(kDrawerHandPoint);
            handHint->setRotation(kJumpRotation);
        }
        // It shows itself once the pouring is over; the drawer waits for it.
        HandHint::HintPausedJumpLoop(handHint);
        stopAllEffects();
        playEffect("Powder_Pouring.m4a");
    }
    // The hand serves as a timer here: the pouring step hides it, and it shows again once the
    // powder is in. Requiring it to be visible stops the drawer from shutting in the middle of the
    // pouring, and stops the touch that started the pouring from shutting it too.
    if (touchIn(drawer) && !drawerShut && powderPoured && handHint && handHint->isVisible()) {
        stopAllEffects();
        playEffect("Powder_Drawer_Open.m4a");
        playEffect("Switch_on_The_Machine.m4a");
        drawerShut = true;
        drawer->setTexture(kDrawerClosed);
        pointAndJump(kSwitchHandPoint, false);
        // The drum pictures now stand in for the clothes. The garments change to their clean
        // pictures while out of sight, and the last drying tick shows them again. A garment whose
        // tag gives no kind keeps its old picture.
        for (int i = 0; i < kGarmentCount; ++i) {
            engine::Sprite* garment = garments[static_cast<std::size_t>(i)];
            if (!garment || !garmentInPlay[static_cast<std::size_t>(i)]) continue;
            garment->setVisible(false);
            if (auto kind = garmentOfTag(garment->tag()))
                garment->setTexture(garmentPicture(kWashingPileSettings.picturePrefix, *kind, kCleanSuffix));
        }
        dirtyDrum->setVisible(true);
    }
    if (touchIn(machineSwitch) && drawerShut && !machineOn) {
        machineOn = true;
        playEffect("SwitchBeep.m4a");
        machineSwitch->setTexture(kSwitchOff);
        pointAndJump(kTapHandPoint, true);
    }
    if (touchIn(tap) && machineOn) endPress();
    if (isGarmentIndex(heldIndex)) dropHeldGarment();
    if (allGarmentsLoaded() && !allLoaded) {
        allLoaded = true;
        stopAllEffects();
        playEffect("Tap_On_The_Door_Now.m4a");
        wiggleAt(kDrumHandPoint, true);
    }
}

// Settles the held garment, from a touch end or when touch goes off. Over the drum it is loaded;
// anywhere else it slides home, still unloaded and free to be picked again. Both hold marks are
// cleared either way, so a second call does nothing.
void Washing_PlayArea::dropHeldGarment() {
    if (!garmentHeld) return;
    const auto i = static_cast<std::size_t>(heldIndex);
    engine::Sprite* garment = garments[i];
    // The two boxes only have to overlap, so a garment let go at the drum's rim still counts.
    if (garment && garment->boundingBox().intersectsRect(drumHitBox->boundingBox())) {
        playEffect("ClothDrop.m4a");
        reorderChild(garment, kDroppedZ);
        HandHint::HintHideInPlace(handHint);
        garment->stopAllActions();
        // Separate statements fix the order of the draws, x before y; as arguments of one Point
        // call their order would be unspecified. Draws of 0.5 and 0.5 land the garment at (365 +
        // 35, 305 + 35) = (400, 340).
        const auto rx = static_cast<float>(engine::random01());
        const auto ry = static_cast<float>(engine::random01());
        garment->runAction(engine::MoveTo::create(kLandSeconds, Point(kDrumLandingCorner.x + kDrumLandingSpread * rx,
                                                                      kDrumLandingCorner.y + kDrumLandingSpread * ry)));
        loaded[i] = true;
    } else if (garment) {
        garment->stopAllActions();
        garment->runAction(engine::Sequence::create({engine::MoveTo::create(kToEdgeSeconds, kBasketEdgePoint),
                                                     engine::MoveTo::create(kToHomeSeconds, homePoints[i])}));
    }
    heldIndex = kNoGarment;
    garmentHeld = false;
}

// The else-if chain takes at most one step per touch end: switch off, open the door, take out a
// garment, shut the door. After the door opens, doorOpened is still true from the loading and
// doorShut is false, so the flags alone would let the closing branch run. The parked touch target
// holds it back until the drum is empty.
void Washing_PlayArea::runUnloadingChecks() {
    // The finger that held the tap through the end of the drying lets go here.
    if (touchIn(tap) && tap) tap->setTexture(kTapNormal);
    // Repeats the prompt at each touch end until the switch is off. A touch end on the switch
    // starts the prompt as well, but the branch below stops it at once.
    if (machineOn) {
        stopAllEffects();
        playEffect("Switch_Off_The_Machine.m4a");
        pointAndJump(kSwitchHandPoint, true);
    }
    if (touchIn(machineSwitch) && machineOn) {
        machineOn = false;
        stopAllEffects();
        playEffect("SwitchBeep.m4a");
        playEffect("Tap_On_The_Door_Now.m4a");
        machineSwitch->setTexture(kSwitchOn);
        wiggleAt(kDoorHandPoint, true);
    } else if (touchIn(doorHitBox) && doorShut && !machineOn) {
        doorShut = false;
        stopAllEffects();
        playEffect("Door_Open.m4a");
        playEffect("Remove_The_Clean_Clothes_Now.m4a");
        door->setTexture(kDoorOpen);
        doorHitBox->setPosition(DesignSpace::parkingPoint);
        pointAndJump(kUnloadHandPoint, true);
    } else if (touchIn(doorHitBox) && doorOpened && !doorShut) {
        doorOpened = false;
        HandHint::HintHideInPlace(handHint);
        playEffect("Door_Open.m4a");
        door->setTexture(kDoorClosed);
    } else if (!doorShut) {
        // Where garments overlap, the one with the highest index is taken, and one touch takes out
        // a single garment. It is marked unloaded before its slide ends, so the test after the
        // loop already counts it.
        for (int i = kGarmentCount - 1; i >= 0; --i) {
            const auto k = static_cast<std::size_t>(i);
            engine::Sprite* garment = garments[k];
            if (!garment || unloaded[k] || !garment->boundingBox().containsPoint(touchPoint)) continue;
            HandHint::HintHideInPlace(handHint);
            reorderChild(garment, kUnloadedZ);
            unloaded[k] = true;
            garment->stopAllActions();
            garment->runAction(engine::Sequence::create({engine::MoveTo::create(kToEdgeSeconds, kBasketEdgePoint),
                                                         engine::MoveTo::create(kToHomeSeconds, homePoints[k])}));
            break;
        }
        // Not guarded: every touch end here repeats it until the door is shut.
        if (allTasksDone() && doorOpened) {
            stopAllEffects();
            playEffect("Tap_On_The_Door_Now.m4a");
            doorHitBox->setPosition(kDoorBoxOpen);
            wiggleAt(kDrumHandPoint, true);
        }
    }
}

// --- The tap -----------------------------------------------------------------------

void Washing_PlayArea::startPress() {
    tap->setTexture(kTapPressed);
    // Washing adds up over presses; drying needs one whole run.
    if (dryPhase && !dryDone) washCounter = kRunTicks;
    // The list type is spelled out because a bare braced list of sprite and label pointers has no
    // common type to deduce. stopShaking walks the same six parts; one added here but not there
    // would go on shaking after the release.
    for (engine::Node* part :
         std::initializer_list<engine::Node*>{innerView, machineBody, counterLabel, door, drawer, machineDial}) {
        if (!part) continue;
        part->stopAllActions();
        part->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::RotateTo::create(kShakeStepSeconds, kShakeDegrees),
            engine::RotateTo::create(kShakeStepSeconds, -kShakeDegrees),
            engine::RotateTo::create(kShakeStepSeconds, 0.0f),
        })));
    }
    HandHint::HintHideInPlace(handHint);
    dirtyDrum->stopAllActions();
    // A second press never runs two ticks.
    unschedule(&Washing_PlayArea::Tap_Btn_Action);
    schedule(&Washing_PlayArea::Tap_Btn_Action, kTickSeconds);
    loopEffect("Washing_Machine.m4a");
    loopEffect("WashingBubbles.m4a");
}

// Leaves the counter alone: a wash let go with 12 ticks left goes on from 12 at the next press. It
// also runs when the wash ended under the finger, and then puts the tap's picture back.
// touchesEnded plays its drying reminder after this call, so stopping all effects here does not
// cut it off.
void Washing_PlayArea::endPress() {
    stopAllEffects();
    unschedule(&Washing_PlayArea::Tap_Btn_Action);
    dirtyDrum->stopAllActions();
    tap->setTexture(kTapNormal);
    stopShaking();
}

void Washing_PlayArea::stopShaking() {
    for (engine::Node* part :
         std::initializer_list<engine::Node*>{innerView, machineBody, counterLabel, door, drawer, machineDial}) {
        if (!part) continue;
        part->stopAllActions();
        // Stopping the shake in mid-swing can leave a part up to 1° off, so each is set straight.
        part->setRotation(0.0f);
    }
}

// One tick of a running press. Above 0 it takes one off the counter and turns the drums; the tick
// that finds 0 closes the phase, so a full run needs kRunTicks + 1 ticks. The first such end turns
// washing into drying and leaves the counter at 0, which touchesEnded reads for its reminder. The
// second sets dryDone.
void Washing_PlayArea::Tap_Btn_Action() {
    dirtyDrum->setVisible(true);
    cleanDrum->setVisible(true);
    if (dryDone) return;
    if (washCounter > 0) {
        if (bubbles) bubbles->setScale(1.0f);
        --washCounter;
        // Forward while washing, backward while drying: 450° a second.
        const float turn = dryPhase ? -kDrumTurnDegrees : kDrumTurnDegrees;
        dirtyDrum->runAction(engine::RotateBy::create(kTickSeconds, turn));
        cleanDrum->runAction(engine::RotateBy::create(kTickSeconds, turn));
        // The value is limited before the cast, because a negative number would wrap round in a
        // uint8_t. From 255 it goes to 252.875, cut to 252; from 1 it goes to -1.125, cut to -1
        // and raised to 0.
        dirtyDrum->setOpacity(static_cast<uint8_t>(std::max(0, static_cast<int>(dirtyDrum->opacity() - kFadeStep))));
        // Rises more slowly than the dirty picture falls: after 85 ticks that one has gone from
        // 255 to 0, while this one stands at 170. At 254 the sum is cut to 256 and held at 255.
        // The fade is not reset between presses or phases, so drying carries it on.
        cleanDrum->setOpacity(static_cast<uint8_t>(std::min(255, static_cast<int>(cleanDrum->opacity() + kFadeStep))));
        counterLabel->setString(formatNumber("%d", washCounter));
        return;
    }
    stopAllEffects();
    counterLabel->setString("DONE");
    if (!dryPhase) {
        if (bubbles) bubbles->setScale(0.0f);
        dryPhase = true;
        tapTitle->setTexture(kDryTitle);
        // The finger may still be down, but drying must begin with a new touch on the tap, because
        // startPress is where the counter is refilled.
        unschedule(&Washing_PlayArea::Tap_Btn_Action);
        pointAndJump(kTapHandPoint, true);
        stopShaking();
        return;
    }
    dirtyDrum->setVisible(false);
    cleanDrum->setVisible(false);
    if (bubbles) bubbles->setScale(0.0f);
    // The clean clothes show where they landed in the drum.
    for (int i = 0; i < kGarmentCount; ++i)
        if (garmentInPlay[static_cast<std::size_t>(i)] && garments[static_cast<std::size_t>(i)])
            garments[static_cast<std::size_t>(i)]->setVisible(true);
    dryDone = true;
    unschedule(&Washing_PlayArea::Tap_Btn_Action);
    stopShaking();
}

// --- Hand hint -----------------------------------------------------------------------

void Washing_PlayArea::pointAndJump(Point point, bool show) {
    if (!handHint) return;
    // The old loop has to end before the hand is placed, or it could carry the hand away from the
    // new point. With show false, a hidden hand stays hidden.
    handHint->stopAllActions();
    if (show) handHint->setVisible(true);
    handHint->setPosition(point);
    handHint->setRotation(kJumpRotation);
    HandHint::HintJumpLoop(handHint, kJumpSeconds, kJumpHeight, HandHint::JumpEase::None);
}

void Washing_PlayArea::wiggleAt(Point point, bool show) {
    if (!handHint) return;
    if (show) handHint->setVisible(true);
    HandHint::HintWiggleAround(handHint, point);
}

// --- Round clock and result ----------------------------------------------------------

void Washing_PlayArea::onTickBeforeClockSound() {
    // Holds only while the whole round is still left, so the opening prompt belongs to the start
    // of the clock.
    if (secondsLeft == values().roundSeconds) {
        stopAllEffects();
        playEffect("Tap_On_The_Door_Now.m4a");
    }
}

void Washing_PlayArea::onTickEnd() {
    --score;
    // A score of 95 brings praise, 94 does not. The test uses the score after the second was taken
    // off, the same value that is then shown.
    if (score % kPraiseScoreMultiple == 0) Appreciation_Sound();
    showScore();
}

// A press still held when the round ends would otherwise go on ticking and shaking behind the
// result.
void Washing_PlayArea::onGameOverStops() {
    // As a release would end it, without the effects (already stopped).
    unschedule(&Washing_PlayArea::Tap_Btn_Action);
    stopShaking();
}

void Washing_PlayArea::releaseHeldAtTouchOff() {
    // A finger still on the tap ends its press; a held garment drops.
    if (machineOn && shows(tap, kTapPressed)) endPress();
    if (isGarmentIndex(heldIndex)) dropHeldGarment();
}

// Reads the garments alone, so neither the switch nor the door can hold up the end. It cannot turn
// true during loading while a garment is in play, since those are marked only in
// runUnloadingChecks.
bool Washing_PlayArea::allTasksDone() const {
    return std::all_of(unloaded.begin(), unloaded.end(), [](bool out) { return out; });
}
