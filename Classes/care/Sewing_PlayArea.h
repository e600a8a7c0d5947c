#pragma once

#include "rig/GirlPlayArea.h"

#include <array>

namespace engine {
class FiniteTimeAction;
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

// Stitching torn spots, then stickers (levels 4, 13, 18, 30): a 90 s round.
// The girl's dress has five torn spots. A tap on one slides a close-up of the
// cloth in under a magnifying glass; the child drags the needle along five
// zig-zag strokes of five arrows each, which stitches the spot (a time
// bonus). The close-up slides out and a picker of twenty stickers opens; the
// chosen sticker covers the spot as a patch. The fifth patch ends the round
// early. The stars depend on the seconds left and the stitched spots.
class Sewing_PlayArea : public GirlPlayArea<Sewing_PlayArea, GameKind::Sewing, RigGame::Sewing> {
public:
    static constexpr int kSpotCount = 5;
    static constexpr int kArrowCount = 5;
    static constexpr int kStickerCount = 20;
    // The last stitching step: the spot is finished.
    static constexpr int kSpotFinishedStep = 6;

    // Touch begin: the ripple, the girl's eyes on the finger, the spot tap
    // (opens the close-up of an unstitched spot), the needle grab.
    void touchesBegan(const engine::TouchSet& touches) override;
    // Touch move: the eyes, the needle follows the finger, the next arrow
    // passed, and the next stroke once all five are.
    void touchesMoved(const engine::TouchSet& touches) override;
    // Touch end: the eyes back to rest, the girl's random expression re-armed,
    // the needle let go where it is.
    void touchesEnded(const engine::TouchSet& touches) override;

    // Lays out stitching step `step` (1-5) of the open spot, or finishes the
    // spot (6): the stitched seam, the time bonus, the close-up out and the
    // sticker picker 2.5 s later. Other steps are logged and ignored.
    void Sewing_Arrow_Set(int step);
    // The arrow pulse: the next arrow of the stroke shrinks and grows back;
    // first 1.1 s after a step, then every 0.7 s.
    void Sewing_Arrow_Animation();
    // Opens the sticker picker.
    void SewingClothesThumb_Show();
    // A sticker thumb's action: its sticker becomes the open spot's patch.
    void SewingClothes_ThumbAction(engine::MenuItem* item);
    // Closes the sticker picker; with all spots stitched it ends the round
    // early. Also GameOverAction's first step.
    void SewingClothesThumb_Hide();
    // The burst at the current spot's patch, 1 s after the picker closes,
    // whether or not that patch shows (a close at the result, a spot opened
    // in that second).
    void Particals_Cloth_Thumb();

    // --- Game state (every member 0 until BuildScene) -------------------------
    // The guiding hand is the frame's handHint: over spot 0 from Go until the
    // first spot opens.
    // The torn spots, children of the body container.
    std::array<engine::Sprite*, kSpotCount> tornSpots{};
    // 1 once the stitching of that torn spot is finished.
    unsigned char spotDone[kSpotCount] = {};
    // A spot's close-up is open: from its tap until its sticker is placed.
    bool closeUpOpen = false;
    int currentSpot = 0;
    engine::Sprite* magnifier = nullptr;
    engine::Sprite* clothCircle = nullptr;
    // The seam in the close-up.
    engine::Sprite* stitchSprite = nullptr;
    // The open spot's stitching step, 1-6; back to 1 when a spot is finished.
    int strokeStep = 0;
    engine::Sprite* needle = nullptr;
    // The needle's hit box, hidden; under the finger while the needle is held.
    engine::Sprite* needleTip = nullptr;
    bool needleHeld = false;
    std::array<engine::Point, kArrowCount> strokeBases{};
    // The arrows of the current stroke, in the order they must be passed.
    std::array<engine::Sprite*, kArrowCount> arrows{};
    std::array<bool, kArrowCount> arrowDone{};
    // The arrow that pulses next; it carries over between strokes and spots.
    int arrowPulseIndex = 0;
    // The sticker picker: a full-screen backdrop item with no action in a
    // menu of its own, the board, and twenty thumbs, each in its own menu.
    engine::MenuItemImage* pickerBackdrop = nullptr;
    engine::Menu* pickerBackdropMenu = nullptr;
    engine::Sprite* pickerBoard = nullptr;
    std::array<engine::MenuItemImage*, kStickerCount> stickerThumbs{};
    std::array<engine::Menu*, kStickerCount> stickerThumbMenus{};
    // Counts the thumb tags up from 1000 during the build (1001-1020).
    int thumbTagCounter = 0;
    // The patch on each spot, children of the body container.
    std::array<engine::Sprite*, kSpotCount> patches{};
    engine::ParticleSystem* clothParticles = nullptr;
    engine::ParticleSystem* doneParticles = nullptr;

protected:
    bool BuildScene() override;
    void PlayAction() override;
    void onGameOverFirstStep() override { SewingClothesThumb_Hide(); }
    bool allTasksDone() const override;
    void releaseHeldAtTouchOff() override;

private:
    void buildSpotsAndPatches();
    void buildCloseUp();
    void buildPicker();
    // The steps of the touch handlers.
    void tapSpot();
    void passNextArrow();
    void finishSpot();
    void letGoNeedle();
    // Runs one of the needle's slides, in place of one still running.
    void runNeedleSlide(engine::FiniteTimeAction* slide);
};
