// The ironing game on the manual clock: a garment's way from the pile to the
// board, the spraying, the ironing and the folds, the finish with its time
// bonus and praise, the refusals, and a drop beside the board.

#include "GarmentFixture.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"

using engine::Point;
using garmenttest::GarmentFixture;
using garmenttest::imageOf;

namespace {

constexpr Point kPile{170, 125};
constexpr Point kBoard{425, 465};
constexpr Point kSprayRest{250, 830};
constexpr Point kIronRest{500, 830};
// Every unscripted draw is 0, so all the drops lie here on a new garment.
constexpr Point kDrops{325, 350};

class IronTest : public GarmentFixture {
protected:
    // Garments 13 (Shorts3), 11 (Shorts1), 8 (Shocks1), 4 (Shirts1) and 0
    // (Pent1) come off the pile in that order.
    Iron_PlayArea* openWorld1() { return game = openPile<Iron_PlayArea>(1, {0, 4, 8, 11, 13}); }

    void toBoard() {
        drag(kPile, kBoard, 4);
        step(20);
    }
    // Holds the spray over the drops for `moves` moves and lets go.
    void sprayFor(int moves) {
        touchDown(kSprayRest);
        rub(kDrops, moves);
        touchUp(kDrops);
        step(20);
    }
    // Holds the iron over the garment for `moves` moves and lets go.
    void ironFor(int moves) {
        touchDown(kIronRest);
        rub(kBoard, moves);
        touchUp(kBoard);
        step(20);
    }
    void toIroned() {
        toBoard();
        sprayFor(30);
        ironFor(52);
        ASSERT_TRUE(game->ironed[static_cast<std::size_t>(game->currentIndex)]);
    }

    Iron_PlayArea* game = nullptr;
};

// One garment through board, spray, iron and folds; each tool refuses or
// ignores the child until its turn.
TEST_F(IronTest, AGarmentGoesToTheBoardIsSprayedIronedAndFolded) {
    openWorld1();
    clearEvents();
    tap(kSprayRest);
    EXPECT_EQ(effects(), std::vector<std::string>{"Refuse_Action.m4a"}) << "no garment yet";
    tap(kIronRest);
    EXPECT_EQ(effects().size(), 1u) << "the iron ignores the child without a garment";
    EXPECT_FALSE(game->sprayHeld || game->ironHeld);

    toBoard();
    ASSERT_EQ(game->currentIndex, 13);
    EXPECT_TRUE(game->garmentTaken);
    EXPECT_EQ(game->heldIndex, GarmentPile::kNoGarment);
    EXPECT_EQ(game->garments[13]->position(), kBoard);
    EXPECT_EQ(game->garments[13]->scale(), 1.0f);
    EXPECT_EQ(game->drops[7]->position(), kDrops);
    EXPECT_GT(game->drops[7]->numberOfRunningActions(), 0u) << "squashing";
    EXPECT_EQ(game->handHint->position(), Point(250, 880)) << "the hint starts at the spray";
    // Nothing more comes off the pile while a garment lies on the board.
    tap(kPile);
    EXPECT_EQ(game->heldIndex, GarmentPile::kNoGarment);

    // The iron before the spray: the spray is refused.
    clearEvents();
    game->spray->setPosition(300, 700);
    tap(kIronRest);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Refuse_Action.m4a"}));
    EXPECT_EQ(game->spray->position(), kSprayRest);
    EXPECT_GT(game->spray->numberOfRunningActions(), 0u) << "it pops";
    EXPECT_FALSE(game->ironHeld);
    step(30);

    // Spraying: 5 opacity a move over each drop; above 149 (30 moves) it is done.
    clearEvents();
    touchDown(kSprayRest);
    EXPECT_TRUE(game->sprayHeld);
    EXPECT_EQ(game->spray->zOrder(), 25);
    EXPECT_EQ(effects(), std::vector<std::string>{"Single_Spray.m4a"});
    EXPECT_NE(lines().back().find(" loop=1 "), std::string::npos);
    rub(kDrops, 29);
    EXPECT_EQ(game->drops[0]->opacity(), 145);
    EXPECT_FALSE(game->sprayed);
    EXPECT_TRUE(game->sprayParticles->isVisible());
    EXPECT_EQ(game->sprayParticles->position(), Point(kDrops.x, kDrops.y + 55));
    rub(kDrops, 1);
    EXPECT_TRUE(game->sprayed);
    EXPECT_EQ(game->drops[19]->opacity(), 255);
    ASSERT_NE(game->stepParticles, nullptr);
    EXPECT_EQ(game->stepParticles->position(), kBoard);
    EXPECT_EQ(effects().back(), "Particle_Sound1.m4a");
    EXPECT_EQ(game->handHint->position(), Point(530, 830)) << "the hint moves to the iron";
    touchUp(kDrops);
    EXPECT_EQ(lines("audio effect stop-all").size(), 1u);
    EXPECT_FALSE(game->sprayParticles->isVisible());
    EXPECT_EQ(game->nozzle->position(), DesignSpace::parkingPoint);
    step(20);
    EXPECT_EQ(game->spray->position(), kSprayRest);
    EXPECT_EQ(game->spray->zOrder(), 22);
    clearEvents();
    tap(kSprayRest);
    EXPECT_EQ(effects(), std::vector<std::string>{"Refuse_Action.m4a"}) << "sprayed already";

    // Ironing: the wrinkles lose 5 a move; the move after they reach 0 finishes it.
    clearEvents();
    touchDown(kIronRest);
    EXPECT_TRUE(game->ironHeld);
    EXPECT_TRUE(game->steam->isVisible());
    rub(kBoard, 51);
    EXPECT_EQ(game->wrinkles[13]->opacity(), 0);
    EXPECT_FALSE(game->ironed[13]);
    touchUp(kBoard);
    EXPECT_EQ(effectCount("Its_Time_To_Fold_It.m4a"), 0);
    step(20);
    EXPECT_EQ(game->iron->position(), kIronRest);
    EXPECT_EQ(game->ironHitBox->position(), kIronRest);
    EXPECT_FALSE(game->steam->isVisible());
    touchDown(kIronRest);
    rub(kBoard, 1);
    EXPECT_TRUE(game->ironed[13]);
    EXPECT_EQ(game->foldCount, 1);
    EXPECT_EQ(game->drops[3]->opacity(), 0);
    EXPECT_EQ(game->drops[3]->numberOfRunningActions(), 0u);
    // Shown jumping on the board (a frame into its first hop).
    EXPECT_TRUE(game->handHint->isVisible());
    EXPECT_EQ(game->handHint->position().x, kBoard.x);
    EXPECT_GT(game->handHint->position().y, kBoard.y);
    touchUp(kBoard);
    EXPECT_EQ(effects().back(), "Its_Time_To_Fold_It.m4a");
    step(20);
    // The iron can't be taken again for this garment.
    clearEvents();
    tap(kIronRest);
    EXPECT_FALSE(game->ironHeld);
    EXPECT_EQ(effectCount("Iron.m4a"), 0);
    EXPECT_EQ(effectCount("Its_Time_To_Fold_It.m4a"), 1) << "every touch end until the first fold";
    EXPECT_GT(game->garments[13]->numberOfRunningActions(), 0u) << "the waiting garment pops at every touch";

    // Shorts: one fold stage, finished by the second tap.
    clearEvents();
    tap(kBoard);
    EXPECT_EQ(imageOf(game->garments[13]), "Iron_Shorts3_2_Folding.png");
    EXPECT_EQ(effects(), std::vector<std::string>{"ClothFolding.m4a"});
    tap(kBoard);
    EXPECT_TRUE(game->garmentDone[13]);
    EXPECT_EQ(game->currentIndex, GarmentPile::kNoGarment);
    EXPECT_FALSE(game->garmentTaken);
    EXPECT_FALSE(game->sprayed);
    EXPECT_EQ(game->foldCount, 0);
    EXPECT_EQ(game->score, 50);
    // Praise always after a garment that needs folding (draw 0: the first line).
    EXPECT_EQ(effects().back(), "Awesome.m4a");
    EXPECT_FALSE(game->results[13]->isVisible());
    step(35);
    EXPECT_TRUE(game->results[13]->isVisible());
    EXPECT_EQ(imageOf(game->results[13]), "Iron_Shorts3_Folding.png");
    EXPECT_FALSE(game->garments[13]->isVisible());
    EXPECT_EQ(game->garments[13]->position(), Point(600, 125));
    // The hand is parked at scale 0 and never seen again.
    EXPECT_EQ(game->handHint->scale(), 0.0f);
    toBoard();
    EXPECT_EQ(game->currentIndex, 11);
    EXPECT_TRUE(game->handHint->isVisible());
    EXPECT_EQ(game->handHint->scale(), 0.0f);
}

// The fold taps of each kind, the pictures of their stages, the bonus by
// the seconds left, the praise rule, and the round's end.
TEST_F(IronTest, EachKindFoldsInItsTapsAndEarnsABonusByTheSecondsLeft) {
    struct Garment {
        int index;
        std::vector<std::string> stages;
        int secondsLeft;
        int bonus;
        bool praised;
    };
    const Garment garments[] = {
        {13, {"Iron_Shorts3_2_Folding.png"}, 61, 50, true},
        {11, {"Iron_Shorts1_2_Folding.png"}, 60, 30, true},
        // Socks only take the multiple-of-20-or-15 rule: 110 is neither.
        {8, {}, 41, 30, false},
        {4, {"Iron_Shirts1_2_Folding.png", "Iron_Shirts1_3_Folding.png", "Iron_Shirts1_4_Folding.png"}, 40, 10, true},
        {0, {"Iron_Pent1_2_Folding.png", "Iron_Pent1_3_Folding.png"}, 65, 50, true},
    };
    openWorld1();
    for (const Garment& g : garments) {
        SCOPED_TRACE(g.index);
        toIroned();
        ASSERT_EQ(game->currentIndex, g.index);
        for (const std::string& stage : g.stages) {
            tap(kBoard);
            EXPECT_EQ(imageOf(game->garments[static_cast<std::size_t>(g.index)]), stage);
            EXPECT_FALSE(game->garmentDone[static_cast<std::size_t>(g.index)]);
        }
        game->secondsLeft = g.secondsLeft;
        const int before = game->score;
        clearEvents();
        tap(kBoard);
        EXPECT_TRUE(game->garmentDone[static_cast<std::size_t>(g.index)]);
        EXPECT_EQ(game->score, before + g.bonus);
        EXPECT_EQ(game->scoreLabel->string(), std::to_string(game->score));
        EXPECT_EQ(effectCount("Awesome.m4a"), g.praised ? 1 : 0);
        step(35);
    }
    EXPECT_EQ(game->finishRoundDone, 1);
    step(3 * 60);
    ASSERT_TRUE(game->isGameOverDone());
    EXPECT_EQ(stored("Game5_Star"), 3);
    EXPECT_EQ(stored("Game5_Score"), 50 + 30 + 30 + 10 + 50);
}

// A garment dropped beside the board goes back to the pile and is taken again.
TEST_F(IronTest, AGarmentDroppedBesideTheBoardGoesBackToThePile) {
    openWorld1();
    drag(kPile, {650, 600}, 4);
    EXPECT_FALSE(game->garmentTaken);
    EXPECT_EQ(game->heldIndex, GarmentPile::kNoGarment);
    EXPECT_EQ(game->currentIndex, GarmentPile::kNoGarment);
    step(20);
    EXPECT_EQ(game->garments[13]->position(), kPile);
    EXPECT_EQ(game->garments[13]->scale(), 0.65f);
    toBoard();
    EXPECT_EQ(game->currentIndex, 13);
}

} // namespace
