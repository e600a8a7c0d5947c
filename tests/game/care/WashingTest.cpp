// The washing game's steps on the manual clock: the order of the machine's
// steps with every wrong move ignored, the wash and dry runs of the tap, the
// unloading with the early end and its stars, and the ends of a press.

#include "GarmentFixture.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"

using engine::Point;
using garmenttest::GarmentFixture;
using garmenttest::imageOf;

namespace {

constexpr Point kDoorShut{505, 345};
constexpr Point kDoorOpen{330, 340};
constexpr Point kDrum{405, 342};
constexpr Point kBasket{550, 100};
constexpr Point kDrawer{384, 553};
constexpr Point kPowder{460, 860};
constexpr Point kSwitch{283, 534};
constexpr Point kTap{150, 70};
constexpr Point kAway{700, 600};
// Frames of one tap tick (0.1 s).
constexpr int kTickFrames = 6;

class WashingTest : public GarmentFixture {
protected:
    Washing_PlayArea* openWorld1() { return game = openPile<Washing_PlayArea>(1, {0, 4, 8, 11, 13}); }

    void loadAll() {
        for (int i = 0; i < 5; ++i) {
            drag(kBasket, kDrum, 3);
            step(20);
        }
    }
    // Door, loading, door, drawer, detergent, drawer (once the hand shows), switch.
    void runToMachineOn() {
        tap(kDoorShut);
        loadAll();
        tap(kDoorOpen);
        tap(kDrawer);
        tap(kPowder);
        step(130);
        tap(kDrawer);
        tap(kSwitch);
        step();
        ASSERT_TRUE(game->machineOn);
    }
    // Holds the tap for `ticks` ticks of the run, then lifts the finger on it.
    void pressTap(int ticks) {
        touchDown(kTap);
        step(ticks * kTickFrames);
        touchUp(kTap);
        step();
    }
    void runToDry() {
        runToMachineOn();
        pressTap(61);
        pressTap(61);
        ASSERT_TRUE(game->dryDone);
    }
    // The six parts that shake with a press: turning, or all at rest.
    bool shaking() const {
        for (engine::Node* part : {static_cast<engine::Node*>(game->innerView), static_cast<engine::Node*>(game->door),
                                   static_cast<engine::Node*>(game->counterLabel)})
            if (part->numberOfRunningActions() == 0) return false;
        return true;
    }
    bool atRest() const {
        for (engine::Node* part : std::initializer_list<engine::Node*>{
                 game->innerView, game->machineBody, game->counterLabel, game->door, game->drawer, game->machineDial})
            if (part->numberOfRunningActions() != 0 || part->rotation() != 0.0f) return false;
        return true;
    }

    Washing_PlayArea* game = nullptr;
};

// Every step needs the one before; a tap out of turn changes nothing and
// says nothing.
TEST_F(WashingTest, TheMachineStepsComeInOrderAndWrongMovesAreIgnored) {
    openWorld1();
    clearEvents();
    for (Point early : {kDrawer, kPowder, kSwitch, kTap, kBasket})
        tap(early);
    EXPECT_FALSE(game->drawerOpened || game->powderPoured || game->machineOn || game->garmentHeld);
    EXPECT_TRUE(effects().empty()) << effects().front();

    tap(kDoorShut);
    EXPECT_TRUE(game->doorOpened);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Door_Open.m4a", "Its_Time_To_Add_Your_Dirty_Clothes.m4a"}));
    EXPECT_EQ(imageOf(game->door), "Washing_Door_Opan.png");
    EXPECT_EQ(game->doorHitBox->position(), kDoorOpen);
    EXPECT_TRUE(game->handHint->isVisible());
    EXPECT_EQ(game->handHint->position(), Point(605, 150));

    // A garment dropped away from the drum slides back home.
    drag(kBasket, {250, 700}, 3);
    EXPECT_FALSE(game->loaded[13]);
    step(20);
    EXPECT_EQ(game->garments[13]->position(), game->homePoints[13]);
    tap(kDoorOpen);
    tap(kDrawer);
    EXPECT_FALSE(game->doorShut || game->drawerOpened) << "not all loaded yet";

    clearEvents();
    loadAll();
    EXPECT_EQ(effectCount("ClothDrop.m4a"), 5);
    EXPECT_TRUE(game->allLoaded);
    EXPECT_EQ(effects().back(), "Tap_On_The_Door_Now.m4a");
    // Each lands in the drum's square, in front of the drum pictures.
    EXPECT_EQ(game->garments[0]->position(), Point(365, 305));
    EXPECT_EQ(game->garments[0]->zOrder(), 16);

    tap(kSwitch);
    tap(kDoorOpen);
    EXPECT_FALSE(game->machineOn);
    EXPECT_TRUE(game->doorShut);
    EXPECT_EQ(imageOf(game->door), "Washing_Door_Close.png");
    EXPECT_EQ(game->doorHitBox->position(), kDoorShut);

    tap(kDrawer);
    ASSERT_TRUE(game->drawerOpened);
    EXPECT_EQ(imageOf(game->drawer), "Washing_Box_Open.png");
    tap(kPowder);
    ASSERT_TRUE(game->powderPoured);
    EXPECT_FALSE(game->powderButton->isVisible());
    // The hand shows again 2 s after pouring; until then the drawer stays open.
    step(60);
    tap(kDrawer);
    EXPECT_FALSE(game->drawerShut);
    EXPECT_FALSE(game->dirtyDrum->isVisible());
    step(70);
    ASSERT_TRUE(game->handHint->isVisible());
    EXPECT_TRUE(game->powderButton->isVisible());
    tap(kDrawer);
    EXPECT_TRUE(game->drawerShut);
    EXPECT_EQ(imageOf(game->drawer), "Washing_Box_Close.png");
    EXPECT_TRUE(game->dirtyDrum->isVisible());
    EXPECT_FALSE(game->garments[4]->isVisible());
    EXPECT_EQ(imageOf(game->garments[4]), "Washing_Shirts1_Clean.png");
    EXPECT_EQ(imageOf(game->garments[13]), "Washing_Shorts3_Clean.png");
    EXPECT_EQ(imageOf(game->garments[1]), "Washing_Pent2_Dirty.png") << "not in play";

    clearEvents();
    tap(kTap);
    EXPECT_EQ(effectCount("Washing_Machine.m4a"), 0) << "the machine is off";
    tap(kSwitch);
    EXPECT_TRUE(game->machineOn);
    EXPECT_EQ(imageOf(game->machineSwitch), "Washing_Off.png");
    EXPECT_EQ(effects(), std::vector<std::string>{"SwitchBeep.m4a"});
}

// The wash adds up over presses; drying needs one whole press of 60 ticks.
TEST_F(WashingTest, WashTicksAddUpAndDryingStartsAgainAtEachPress) {
    openWorld1();
    runToMachineOn();
    clearEvents();
    touchDown(kTap);
    EXPECT_EQ(imageOf(game->tap), "Washing_Tap_Press.png");
    EXPECT_EQ(effects(), (std::vector<std::string>{"Washing_Machine.m4a", "WashingBubbles.m4a"}));
    EXPECT_FALSE(game->handHint->isVisible());
    step(30 * kTickFrames);
    EXPECT_EQ(game->washCounter, 30);
    EXPECT_EQ(game->counterLabel->string(), "30");
    EXPECT_TRUE(shaking());
    EXPECT_EQ(game->bubbles->scale(), 1.0f);
    touchUp(kTap);
    EXPECT_EQ(lines().back(), "audio effect stop-all");
    EXPECT_TRUE(atRest());
    EXPECT_EQ(imageOf(game->tap), "Washing_Tap_Normal.png");
    step(20);
    EXPECT_EQ(game->washCounter, 30);

    // Sliding off the tap ends the press; sliding back does not restart it.
    touchDown(kTap);
    step(10 * kTickFrames);
    EXPECT_EQ(game->washCounter, 20);
    clearEvents();
    touchMove(kAway);
    EXPECT_EQ(lines().front(), "audio effect stop-all");
    EXPECT_TRUE(atRest());
    touchMove(kTap);
    step(5 * kTickFrames);
    EXPECT_EQ(game->washCounter, 20);
    touchUp(kTap);

    // The 20 ticks left, then the tick that ends the wash while the finger stays.
    touchDown(kTap);
    step(20 * kTickFrames);
    EXPECT_EQ(game->washCounter, 0);
    EXPECT_FALSE(game->dryPhase);
    step(kTickFrames);
    EXPECT_TRUE(game->dryPhase);
    EXPECT_EQ(game->counterLabel->string(), "DONE");
    EXPECT_EQ(imageOf(game->tapTitle), "Washing_Tap_DryCloth_Title.png");
    EXPECT_EQ(imageOf(game->tap), "Washing_Tap_Press.png");
    EXPECT_TRUE(atRest());
    EXPECT_EQ(game->bubbles->scale(), 0.0f);
    EXPECT_TRUE(game->handHint->isVisible());
    EXPECT_EQ(game->handHint->rotation(), -55.0f);
    // 60 ticks: the dirty picture fell by 3 a tick, the clean one rose by 2.
    EXPECT_EQ(game->dirtyDrum->opacity(), 75);
    EXPECT_EQ(game->cleanDrum->opacity(), 120);
    step(3 * kTickFrames);
    EXPECT_EQ(game->washCounter, 0) << "the run stopped itself";
    clearEvents();
    touchUp(kTap);
    tap(kAway);
    EXPECT_EQ(effectCount("Try_To_Dry_Them.m4a"), 2) << "every touch end until drying starts";

    // Drying: 30 ticks, a release, and the next press starts at 60 again.
    // The drums turned forward while washing and turn back now.
    const float washedTurn = game->dirtyDrum->rotation();
    EXPECT_GT(washedTurn, 0.0f);
    pressTap(30);
    EXPECT_EQ(game->washCounter, 30);
    EXPECT_LT(game->dirtyDrum->rotation(), washedTurn - 1000.0f) << "turning back";
    touchDown(kTap);
    EXPECT_EQ(game->washCounter, 60);
    step(60 * kTickFrames);
    EXPECT_FALSE(game->dryDone);
    EXPECT_EQ(game->cleanDrum->opacity(), 255) << "held at full";
    EXPECT_EQ(game->dirtyDrum->opacity(), 0);
    step(kTickFrames);
    EXPECT_TRUE(game->dryDone);
    EXPECT_FALSE(game->dirtyDrum->isVisible());
    EXPECT_FALSE(game->cleanDrum->isVisible());
    EXPECT_TRUE(game->garments[0]->isVisible());
    EXPECT_EQ(game->garments[0]->position(), Point(365, 305));
    EXPECT_TRUE(atRest());
    // Lifted on the tap after the drying, the tap shows its normal picture again.
    touchUp(kTap);
    EXPECT_EQ(imageOf(game->tap), "Washing_Tap_Normal.png");
}

// After drying: switch off, open, take out; the last garment out ends the
// round with the seconds it has left, which give the stars.
// A finger the device reports lifted away from the tap with no move before
// it: the press ends as for a finger slid off, and nothing runs on.
TEST_F(WashingTest, ALiftAwayFromTheTapWithNoMoveBeforeItEndsThePress) {
    openWorld1();
    runToMachineOn();
    touchDown(kTap);
    step(10 * kTickFrames);
    ASSERT_EQ(game->washCounter, 50);
    clearEvents();
    touchUp(kAway);
    ASSERT_FALSE(lines().empty()) << "the press goes on";
    EXPECT_EQ(lines().front(), "audio effect stop-all");
    EXPECT_FALSE(game->isScheduled(&Washing_PlayArea::Tap_Btn_Action));
    step(10 * kTickFrames);
    EXPECT_TRUE(atRest());
    EXPECT_EQ(game->washCounter, 50);
    EXPECT_EQ(imageOf(game->tap), "Washing_Tap_Normal.png");
}

TEST_F(WashingTest, UnloadingEndsTheRoundEarlyAndTheSecondsLeftGiveTheStars) {
    struct Case {
        int secondsLeft;
        int stars;
    };
    for (const Case& c : {Case{80, 3}, Case{79, 2}, Case{40, 2}, Case{39, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.secondsLeft);
        store->setInteger("Game3_Star", 0);
        openWorld1();
        runToDry();
        clearEvents();
        tap(kAway);
        EXPECT_EQ(effects(), std::vector<std::string>{"Switch_Off_The_Machine.m4a"});
        // The tap on the switch cuts the reminder at once.
        tap(kSwitch);
        EXPECT_FALSE(game->machineOn);
        EXPECT_EQ(effects().back(), "Tap_On_The_Door_Now.m4a");
        EXPECT_EQ(imageOf(game->machineSwitch), "Washing_On.png");
        tap(kDoorShut);
        EXPECT_FALSE(game->doorShut);
        EXPECT_EQ(effects().back(), "Remove_The_Clean_Clothes_Now.m4a");
        EXPECT_EQ(game->doorHitBox->position(), DesignSpace::parkingPoint);

        for (int i = 0; i < 4; ++i)
            tap(Point(365, 305));
        EXPECT_EQ(std::count(game->unloaded.begin(), game->unloaded.end(), false), 1);
        EXPECT_EQ(game->garments[13]->zOrder(), 14) << "back behind the basket's front";
        game->secondsLeft = c.secondsLeft;
        clearEvents();
        tap(Point(365, 305));
        ASSERT_EQ(std::count(game->unloaded.begin(), game->unloaded.end(), false), 0);
        EXPECT_EQ(effects().back(), "Tap_On_The_Door_Now.m4a");
        EXPECT_TRUE(game->roundFinished);
        EXPECT_EQ(game->finishRoundDone, 1);
        EXPECT_FALSE(game->handHint->isVisible());
        EXPECT_EQ(game->handHint->position(), DesignSpace::parkingPoint);
        // Until the result the door voice repeats away from the door.
        step(30);
        tap(kAway);
        EXPECT_EQ(effectCount("Tap_On_The_Door_Now.m4a"), 2);
        const int score = game->score;
        // A finger down before the result and lifted after it leaves the
        // result's voice alone.
        touchDown(kAway);
        step(3 * 60);
        ASSERT_TRUE(game->isGameOverDone());
        clearEvents();
        touchUp(kAway);
        step();
        EXPECT_TRUE(lines("audio effect").empty()) << lines("audio effect").front();
        EXPECT_EQ(game->score, score) << "the clock stopped";
        EXPECT_EQ(stored("Game3_Star"), c.stars);
        EXPECT_EQ(game->resultLabel->string(), "Level Completed");
    }
}

// The early end parks the hand once, in the game's last step; the frame's
// early finish leaves it where it is.
TEST_F(WashingTest, TheFramesEarlyFinishLeavesTheHandToTheGame) {
    openWorld1();
    ASSERT_TRUE(game->handHint->isVisible());
    const Point wiggling = game->handHint->position();
    game->FinishRound();
    EXPECT_EQ(game->finishRoundDone, 1);
    EXPECT_TRUE(game->handHint->isVisible());
    EXPECT_EQ(game->handHint->position(), wiggling);
    EXPECT_GT(game->handHint->numberOfRunningActions(), 0u);
}

// A press held at time-up ends there, as the finger's lift would end it (no
// touch end comes once touch is off), before the time-up voice; the result
// finds nothing left to stop, so nothing cuts the result's voice.
TEST_F(WashingTest, APressHeldAtTimeUpEndsThereAsALift) {
    openWorld1();
    runToMachineOn();
    game->secondsLeft = 1;
    touchDown(kTap);
    step(2 * 60 + 10);
    ASSERT_EQ(effectCount("Lets_See_Who_Is_The_Best.m4a"), 1);
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FALSE(game->isScheduled(&Washing_PlayArea::Tap_Btn_Action));
    EXPECT_FALSE(shaking());
    const int counterAtTimeUp = game->washCounter;
    step(60);
    EXPECT_EQ(game->washCounter, counterAtTimeUp) << "still ticking after time-up";
    // The time-up voice came after the press's sounds were stopped.
    const std::vector<std::string> log = lines("audio effect");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("Lets_See_Who_Is_The_Best.m4a"), std::string::npos) << log.back();
    step(2 * 60);
    ASSERT_TRUE(game->isGameOverDone());
    EXPECT_FALSE(game->isScheduled(&Washing_PlayArea::Tap_Btn_Action));
    EXPECT_TRUE(atRest());
    clearEvents();
    step(8 * 60);
    EXPECT_TRUE(lines("audio effect stop-all").empty());
    EXPECT_FALSE(game->dryPhase);
}

} // namespace
