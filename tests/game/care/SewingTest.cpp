// The sewing game under the manual clock: the spot tap and the close-up, the
// arrows passed in order one a move, the time bonus of each stitched spot,
// the sticker picker, and the fifth patch that ends the round.

#include "game/rig/RigFixture.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"

#include <cstdio>

namespace {

using engine::Point;

constexpr double kGo = 6.0;
constexpr Point kCloseUpPoint{440, 375};
constexpr Point kCloseUpWaiting{1440, 375};
// The board between the thumbs.
constexpr Point kBoardGap{230, 525};

class SewingTest : public rigtest::RigFixture {
protected:
    Sewing_PlayArea* openAtGo(int world = 1) {
        auto* game = dynamic_cast<Sewing_PlayArea*>(open(GameKind::Sewing, world));
        EXPECT_NE(game, nullptr);
        runUntil(kGo + 0.05);
        return game;
    }

    static Point spotPoint(const Sewing_PlayArea* game, int i) {
        return game->tornSpots[static_cast<std::size_t>(i)]->position();
    }
    static Point arrowPoint(const Sewing_PlayArea* game, int k) {
        return game->arrows[static_cast<std::size_t>(k)]->position();
    }
    static bool arrowsShown(const Sewing_PlayArea* game) {
        for (const engine::Sprite* arrow : game->arrows)
            if (!arrow->isVisible()) return false;
        return true;
    }
    void waitForArrows(const Sewing_PlayArea* game) {
        for (int frames = 0; !arrowsShown(game) && frames < 60; ++frames)
            step();
        ASSERT_TRUE(arrowsShown(game));
    }

    // Taps spot i, waits for the close-up, grabs the needle and passes the 25
    // arrows; the clock is set to `secondsLeft` before the last one.
    void stitchSpot(Sewing_PlayArea* game, int i, int secondsLeft = -1) {
        tap(spotPoint(game, i));
        ASSERT_TRUE(game->closeUpOpen);
        ASSERT_EQ(game->currentSpot, i);
        wait(0.5);
        touchBegin(game->needle->position());
        ASSERT_TRUE(game->needleHeld);
        for (int stroke = 1; stroke <= 5; ++stroke) {
            waitForArrows(game);
            for (int k = 0; k < Sewing_PlayArea::kArrowCount; ++k) {
                if (stroke == 5 && k == 4 && secondsLeft >= 0) game->secondsLeft = secondsLeft;
                touchMove(arrowPoint(game, k));
            }
        }
        touchEnd(game->touchPoint);
    }

    Point thumbPoint(const Sewing_PlayArea* game, int sticker) {
        const Point grid = game->stickerThumbMenus[static_cast<std::size_t>(sticker - 1)]->position();
        // Sticker 1's left part lies under the next-game button.
        return sticker == 1 ? grid + Point(40, 0) : grid;
    }

    // Waits for the picker to be up and taps sticker `sticker` (1-20), with
    // the clock set to `secondsLeft` first.
    void pickSticker(Sewing_PlayArea* game, int sticker, int secondsLeft = -1) {
        engine::MenuItemImage* thumb = game->stickerThumbs[static_cast<std::size_t>(sticker - 1)];
        for (int frames = 0; (!thumb->isEnabled() || thumb->scale() < 1.0f) && frames < 300; ++frames)
            step();
        ASSERT_TRUE(thumb->isEnabled());
        if (secondsLeft >= 0) game->secondsLeft = secondsLeft;
        tap(thumbPoint(game, sticker));
        ASSERT_FALSE(game->closeUpOpen);
        wait(0.55); // the picker's backdrop goes
    }
};

// A swapped image keeps the first one's box, so each set shares one size.
TEST_F(SewingTest, ImagesSwappedInPlaceShareOneSizeAndThumbsFitTheirGrid) {
    const struct {
        const char* format;
        int first;
        int last;
    } sets[] = {
        {"SewingAnimation%d.png", 0, 6},
        {"Sewing_Clothes%d_Char.png", 1, 20},
        {"Sewing_Clothes%d_Thumb.png", 1, 20},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.format);
        char name[64];
        std::snprintf(name, sizeof name, set.format, set.first);
        const engine::Size first = engine::TextureCache::shared().addImage(name)->size();
        for (int n = set.first + 1; n <= set.last; ++n) {
            std::snprintf(name, sizeof name, set.format, n);
            EXPECT_EQ(engine::TextureCache::shared().addImage(name)->size(), first) << name;
        }
    }
    const engine::Size thumb = engine::TextureCache::shared().addImage("Sewing_Clothes1_Thumb.png")->size();
    EXPECT_LT(thumb.width, 150.0f);
    EXPECT_LT(thumb.height, 150.0f);
}

TEST_F(SewingTest, ASpotTapSlidesTheCloseUpInAndArrowsCountInOrderOneAMove) {
    Sewing_PlayArea* game = openAtGo();
    EXPECT_TRUE(game->handHint->isVisible());
    // It jumps 20 high over its point, 50 above spot 0.
    EXPECT_EQ(game->handHint->positionX(), spotPoint(game, 0).x);
    EXPECT_GE(game->handHint->positionY(), spotPoint(game, 0).y + 50);
    EXPECT_LE(game->handHint->positionY(), spotPoint(game, 0).y + 70);
    clearEvents();
    tap(spotPoint(game, 0));
    EXPECT_TRUE(game->closeUpOpen);
    EXPECT_EQ(game->handHint->position(), DesignSpace::parkingPoint);
    EXPECT_EQ(effects(), std::vector<std::string>{"Needle_Down.m4a"});
    EXPECT_FALSE(arrowsShown(game));
    wait(0.5);
    EXPECT_EQ(game->needle->position(), kCloseUpPoint);
    EXPECT_EQ(game->stitchSprite->texture()->fileName(), "SewingAnimation1.png");
    ASSERT_TRUE(arrowsShown(game));
    EXPECT_EQ(arrowPoint(game, 0), Point(370, 145));
    EXPECT_EQ(arrowPoint(game, 4), Point(230, 265));

    touchBegin(game->needle->position());
    ASSERT_TRUE(game->needleHeld);
    // Arrow 2 first counts nothing.
    touchMove(arrowPoint(game, 2));
    EXPECT_EQ(game->needle->position(), arrowPoint(game, 2));
    EXPECT_EQ(game->arrowDone, (std::array<bool, 5>{false, false, false, false, false}));
    // On arrow 0 the needle also meets arrow 1: one arrow a move.
    touchMove(arrowPoint(game, 0));
    EXPECT_EQ(game->arrowDone, (std::array<bool, 5>{true, false, false, false, false}));
    touchMove(arrowPoint(game, 0));
    EXPECT_EQ(game->arrowDone, (std::array<bool, 5>{true, true, false, false, false}));
    EXPECT_FALSE(game->arrows[0]->isVisible());
    EXPECT_FALSE(game->arrows[1]->isVisible());
    EXPECT_TRUE(game->arrows[2]->isVisible());
    EXPECT_EQ(effectCount("Needle.m4a"), 2);

    // Let go, the needle stays and its hit box leaves: a touch elsewhere
    // passes nothing; holding the needle again goes on.
    touchEnd(arrowPoint(game, 0));
    EXPECT_EQ(game->needleTip->position(), DesignSpace::parkingPoint);
    touchBegin({700, 600});
    touchMove(arrowPoint(game, 2));
    touchEnd(arrowPoint(game, 2));
    EXPECT_FALSE(game->arrowDone[2]);
    EXPECT_EQ(game->needle->position(), arrowPoint(game, 0));
    touchBegin(game->needle->position());
    for (int k = 2; k < 5; ++k)
        touchMove(arrowPoint(game, k));

    // The second stroke: its arrows count only once they show.
    EXPECT_EQ(game->strokeStep, 2);
    EXPECT_EQ(effectCount("Needle_Up.m4a"), 1);
    EXPECT_EQ(arrowPoint(game, 0), Point(305, 360));
    EXPECT_EQ(arrowPoint(game, 4), Point(445, 240));
    touchMove(arrowPoint(game, 0));
    EXPECT_FALSE(game->arrowDone[0]);
    wait(0.5);
    touchMove(arrowPoint(game, 0));
    EXPECT_TRUE(game->arrowDone[0]);
    touchEnd(arrowPoint(game, 0));
}

TEST_F(SewingTest, AStitchedSpotGoesOutWithItsBonusAndThePickerFollows) {
    Sewing_PlayArea* game = openAtGo();
    stitchSpot(game, 0, 65);
    EXPECT_TRUE(game->spotDone[0]);
    EXPECT_EQ(game->score, 50);
    EXPECT_EQ(game->strokeStep, 1);
    EXPECT_FALSE(game->needleHeld);
    EXPECT_EQ(game->tornSpots[0]->texture()->fileName(), "SewingAnimation6.png");
    EXPECT_FLOAT_EQ(game->tornSpots[0]->scaleX(), 0.12f);
    EXPECT_FLOAT_EQ(game->tornSpots[0]->scaleY(), 0.05f);
    EXPECT_EQ(game->doneParticles->position(), kCloseUpPoint);
    EXPECT_FALSE(game->isScheduled(&Sewing_PlayArea::Sewing_Arrow_Animation));
    // The close-up leaves after 1 s; the picker opens 2.5 s after the spot.
    wait(1.55);
    EXPECT_EQ(game->needle->position(), kCloseUpWaiting);
    EXPECT_EQ(game->magnifier->position(), kCloseUpWaiting);
    EXPECT_FALSE(game->pickerBoard->isVisible());
    clearEvents();
    wait(1.0);
    EXPECT_TRUE(game->pickerBoard->isVisible());
    EXPECT_TRUE(game->pickerBackdropMenu->isVisible());
    EXPECT_EQ(effectCount("StickersPopup.m4a"), 1);
    // Until a sticker is chosen, no spot opens.
    EXPECT_TRUE(game->closeUpOpen);
}

TEST_F(SewingTest, TouchesThatOpenOrChooseNothing) {
    Sewing_PlayArea* game = openAtGo();
    // Before the picker opens, its thumbs are shrunk and disabled in place.
    tap(thumbPoint(game, 6));
    EXPECT_FALSE(game->patches[0]->isVisible());
    // Where spots 0 and 2 overlap, the lower index opens.
    tap(spotPoint(game, 0).midpoint(spotPoint(game, 2)));
    EXPECT_EQ(game->currentSpot, 0);
    // Another spot while the close-up is open.
    tap(spotPoint(game, 3));
    EXPECT_EQ(game->currentSpot, 0);
    EXPECT_EQ(effectCount("Needle_Down.m4a"), 1);

    stitchSpot(game, 0);
    wait(2.6);
    // The board between the thumbs chooses nothing; a spot under the
    // picker's backdrop does not open.
    tap(kBoardGap);
    tap(spotPoint(game, 1));
    EXPECT_TRUE(game->closeUpOpen);
    EXPECT_FALSE(game->patches[0]->isVisible());
    EXPECT_EQ(game->currentSpot, 0);
    pickSticker(game, 1);
    EXPECT_TRUE(game->patches[0]->isVisible());
    EXPECT_FALSE(game->tornSpots[0]->isVisible());
    EXPECT_EQ(game->patches[0]->texture()->fileName(), "Sewing_Clothes1_Char.png");
    // The stitched spot does not open again.
    tap(spotPoint(game, 0));
    EXPECT_FALSE(game->closeUpOpen);
    EXPECT_EQ(effectCount("Needle_Down.m4a"), 3);
}

TEST_F(SewingTest, EachStitchedSpotGivesItsBonusByTheSecondsLeftAndTheFifthPatchEndsTheRound) {
    Sewing_PlayArea* game = openAtGo(3);
    const int secondsAtSpot[] = {65, 50, 45, 30, 20};
    const int stickers[] = {7, 7, 20, 1, 12};
    for (int i = 0; i < Sewing_PlayArea::kSpotCount; ++i) {
        SCOPED_TRACE(i);
        stitchSpot(game, i, secondsAtSpot[i]);
        EXPECT_FALSE(game->finishRoundDone);
        pickSticker(game, stickers[i], i == 4 ? 30 : -1);
    }
    // 50 + 30 + 30 + 10 + 10.
    EXPECT_EQ(game->score, 130);
    for (int i = 0; i < Sewing_PlayArea::kSpotCount; ++i)
        EXPECT_EQ(game->patches[static_cast<std::size_t>(i)]->texture()->fileName(),
                  "Sewing_Clothes" + std::to_string(stickers[i]) + "_Char.png");
    // The fifth sticker ended the round early, the touch left on.
    EXPECT_EQ(game->finishRoundDone, 1);
    EXPECT_EQ(effectCount("Wow_Its_Looking_Great.m4a"), 1);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_FALSE(game->isScheduled(&Sewing_PlayArea::TimerClock));
    wait(2.5);
    EXPECT_TRUE(game->isGameOverDone());
    EXPECT_EQ(game->secondsLeft, 30);
    EXPECT_EQ(stored("Game18_Star"), 2);
    EXPECT_EQ(stored("Game18_Score"), 130);
    EXPECT_EQ(game->resultLabel->string(), "Level Completed");
}

TEST_F(SewingTest, AllStitchedButTimeUpWithThePickerOpenStillCompletesWithOneStar) {
    Sewing_PlayArea* game = openAtGo();
    for (int i = 0; i < 4; ++i)
        game->spotDone[i] = 1;
    stitchSpot(game, 4);
    wait(2.6);
    ASSERT_TRUE(game->pickerBoard->isVisible());
    game->secondsLeft = 0;
    wait(4.1); // time-up at the next tick, the result 3 s later
    ASSERT_TRUE(game->isGameOverDone());
    // GameOverAction closed the picker first.
    for (const engine::MenuItemImage* thumb : game->stickerThumbs)
        EXPECT_FALSE(thumb->isEnabled());
    EXPECT_FALSE(game->patches[4]->isVisible());
    EXPECT_EQ(game->tornSpots[4]->texture()->fileName(), "SewingAnimation6.png");
    EXPECT_EQ(stored("Game4_Star"), 1);
    EXPECT_EQ(game->resultLabel->string(), "Level Completed");
    wait(1.0);
    EXPECT_FALSE(game->pickerBoard->isVisible());
    EXPECT_EQ(lines("store flush").size(), 1u);
}

TEST_F(SewingTest, TheHappyFaceComesOneSecondAfterTheLastClose) {
    Sewing_PlayArea* game = openAtGo();
    game->SewingClothesThumb_Hide();
    wait(0.5);
    game->SewingClothesThumb_Hide();
    wait(0.95);
    EXPECT_TRUE(game->isScheduled(&Sewing_PlayArea::HappyExpression));
    wait(0.1);
    EXPECT_FALSE(game->isScheduled(&Sewing_PlayArea::HappyExpression));
}

} // namespace
