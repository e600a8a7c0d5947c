#pragma once

#include "care/GarmentPile.h"
#include "frame/GameLayer.h"

#include <array>

namespace engine {
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

// Spraying, ironing and folding clothes (levels 5, 10, 24, 27). One garment at
// a time goes from the left basket onto the board, is sprayed until all its
// water drops show, ironed until its wrinkles are gone and folded by taps;
// then it flies into the right basket with a time bonus. The round ends when
// every garment in play is done, or at time-up; the stars follow the seconds
// left.
//
// The garment on the board is garment currentIndex while that is a garment
// index. The hand hint is the frame's handHint; after the first finished
// garment it stays at scale 0, so the later hints run unseen.
class Iron_PlayArea : public GameLayer<Iron_PlayArea, GameKind::Iron>, public GarmentPile {
public:
    // Begin: the iron (refused before spraying), the spray, a garment from the
    // pile (or a pulse of the ironed one), a fold tap. Move: spraying,
    // ironing, dragging. End: the tools go back, the fold reminder, the drop,
    // and the early finish once every garment is done.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    static constexpr int kDropCount = 20;

    // --- Sprites and nodes (children of the layer) ---------------------------
    engine::Sprite* iron = nullptr;
    // Invisible hand picture that moves with the iron: its box irons.
    engine::Sprite* ironHitBox = nullptr;
    engine::ParticleSystem* steam = nullptr;
    engine::Sprite* spray = nullptr;
    // Invisible line above the finger while spraying, tested against the drops.
    engine::Sprite* nozzle = nullptr;
    engine::ParticleSystem* sprayParticles = nullptr;
    std::array<engine::Sprite*, kDropCount> drops{};
    // The pile for PickFromPile, and the basket of folded garments.
    engine::Sprite* pileBasket = nullptr;
    engine::Sprite* resultBasket = nullptr;
    // Each garment's wrinkle overlay (its child) and its folded picture.
    std::array<engine::Sprite*, kGarmentCount> wrinkles{};
    std::array<engine::Sprite*, kGarmentCount> results{};
    // Invisible hand picture on the board: the drop target and the point of
    // the step particles.
    engine::Sprite* boardHitBox = nullptr;
    // The latest step particles (they stay with the scene).
    engine::ParticleSystem* stepParticles = nullptr;

    // --- State -----------------------------------------------------------------
    int currentIndex = 0;
    // 1 once ironed, + 1 per fold tap, 0 after the finish.
    int foldCount = 0;
    bool sprayHeld = false;
    bool ironHeld = false;
    // The garment on the board is sprayed; cleared at its finish.
    bool sprayed = false;
    std::array<bool, kGarmentCount> ironed{};
    // Folded and in the right basket (set from the build for garments out of play).
    std::array<bool, kGarmentCount> garmentDone{};
    // Taken from the pile and not yet finished or sent back.
    bool garmentTaken = false;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    bool allTasksDone() const override;
    void releaseHeldAtTouchOff() override;

private:
    void buildTools();
    void buildPile();
    // The drop's endless squash after a pause of 2 to 4 s drawn now.
    void runDropPulse(engine::Sprite* drop);
    void foldTap();
    void finishGarment(int index);
    void dropHeldGarment();
    // The held spray and iron back to their rests, their sounds and steam off.
    void releaseTools();
    void sprayOverDrops();
    void ironOverGarment();
    bool onBoard() const { return isGarmentIndex(currentIndex); }
    bool boardGarmentIroned() const;
    bool touchIn(const engine::Node* node) const;
};
