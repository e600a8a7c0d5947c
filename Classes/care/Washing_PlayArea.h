#pragma once

#include "care/GarmentPile.h"
#include "frame/GameLayer.h"

#include <array>

namespace engine {
class Label;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

// Loading, washing, drying and unloading the washing machine (levels 3, 11,
// 23, 29). The child opens the door, drags the dirty garments from the basket
// into the drum, shuts the door, opens the detergent drawer, pours, shuts it,
// switches the machine on, holds the tap to wash and again to dry, switches
// off, opens the door and takes the clean garments out. The score falls from
// 200 one point a second; the stars follow the seconds left when the last
// garment is out. Wrong moves are ignored.
//
// The touch handlers are the step machine: most flags only move forward and
// every touch end tests them in a fixed order, so one touch end can complete
// every step whose condition it meets. The hand hint is the frame's handHint.
class Washing_PlayArea : public GameLayer<Washing_PlayArea, GameKind::Washing>, public GarmentPile {
public:
    // Begin: a garment from the basket, or a press on the tap. Move: the
    // garment follows the finger; leaving the tap ends the press. End: the
    // loading and machine steps (or, once dry, the unloading steps), then
    // the dry reminder and the early finish.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // Every 0.1 s while the tap is pressed: one tick of the wash or the dry run.
    void Tap_Btn_Action();

    // Ticks of a wash or dry run.
    static constexpr int kRunTicks = 60;

    // --- Sprites and nodes (children of the layer) ---------------------------
    engine::Sprite* basketDown = nullptr;
    // The pile: PickFromPile tests the touch against its box.
    engine::Sprite* basketUp = nullptr;
    // The six parts that shake while the tap is pressed.
    engine::Sprite* machineBody = nullptr;
    engine::Sprite* innerView = nullptr;
    engine::Sprite* machineDial = nullptr;
    engine::Sprite* door = nullptr;
    engine::Sprite* drawer = nullptr;
    engine::Label* counterLabel = nullptr;
    // Invisible hand pictures: the door's touch target and the drum's drop target.
    engine::Sprite* doorHitBox = nullptr;
    engine::Sprite* drumHitBox = nullptr;
    engine::Sprite* powderButton = nullptr;
    engine::Sprite* powderPour = nullptr;
    engine::Sprite* machineSwitch = nullptr;
    // Dirty and clean clothes turning in the drum, cross-faded by the tap.
    engine::Sprite* dirtyDrum = nullptr;
    engine::Sprite* cleanDrum = nullptr;
    // Soap bubbles: scale 1 shows them, scale 0 hides them.
    engine::ParticleSystem* bubbles = nullptr;
    engine::Sprite* tap = nullptr;
    engine::Sprite* tapTitle = nullptr;

    // --- State -----------------------------------------------------------------
    // Where each garment lies in the basket; garments return there.
    std::array<engine::Point, kGarmentCount> homePoints{};
    // Set from the build for garments out of play.
    std::array<bool, kGarmentCount> loaded{};
    std::array<bool, kGarmentCount> unloaded{};
    // A garment is taken from the basket and not yet put down.
    bool garmentHeld = false;
    bool doorOpened = false;
    bool allLoaded = false;
    bool doorShut = false;
    bool drawerOpened = false;
    bool powderPoured = false;
    bool drawerShut = false;
    bool machineOn = false;
    // Ticks left in the current wash or dry run.
    int washCounter = 0;
    bool dryPhase = false;
    bool dryDone = false;
    bool roundFinished = false;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    // The first tick speaks the door line; every tick takes a point.
    void onTickBeforeClockSound() override;
    void onTickEnd() override;
    // A press still running at the result stops there, so its end can't cut
    // the result's voice and star sounds.
    void onGameOverStops() override;
    bool allTasksDone() const override;
    void releaseHeldAtTouchOff() override;

private:
    void buildMachine();
    void buildPile();
    // The loading and machine checks of a touch end (before the drying is done).
    void runLoadingChecks();
    // The unloading checks (once the drying is done).
    void runUnloadingChecks();
    void dropHeldGarment();
    // Starts a press on the tap, and ends one (also when the finger leaves it).
    void startPress();
    void endPress();
    // The six machine parts, stopped and turned back to 0°.
    void stopShaking();
    // The hand, turned to −55°, jumping at `point`.
    void pointAndJump(engine::Point point, bool show);
    // The hand wiggling beside `point` (shown first when `show`).
    void wiggleAt(engine::Point point, bool show);
    bool touchIn(const engine::Node* node) const;
    bool allGarmentsLoaded() const;
};
