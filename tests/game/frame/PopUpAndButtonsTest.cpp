// Touches once the result pop-up shows, the buttons that leave a scene, a
// scene that can't be made, the touch ripple and the hand hint's motions.

#include "FrameFixture.h"

#include "care/Germs_PlayArea.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/HandHint.h"

using engine::Point;
using frametest::FrameFixture;

namespace {

// Taps buttons and calls handlers on a running scene, then reads back what the fixture recorded. A
// tap sends its touch-up after the one frame it steps, so a button's callback has run when tap
// returns, but the scene it asks for takes over only in the next step. The tests therefore check
// sounds and flags on the old game first, step once more, and then look at the scene name.
class PopUpAndButtonsTest : public FrameFixture {
protected:
    // A scene of `kind` whose result pop-up is open.
    PlayArea* openWithResult(GameKind kind, int world = 1) {
        PlayArea* game = open(kind, world);
        // Ends the round directly instead of running the clock down. The clear after the next
        // frame drops the events of opening and game over, so a test counts only what its own
        // touches cause.
        game->GameOverAction();
        step();
        clearEvents();
        return game;
    }
};

TEST_F(PopUpAndButtonsTest, BoardAndBackdropTakeTouchesThatMissTheButtons) {
    PlayArea* game = openWithResult(GameKind::Rugby);
    // The sports' back button lies beneath the backdrop; the board takes the
    // tap between the buttons. Neither reaches the game (no ripple).
    tap(game->levelBackMenu->position());
    tap({384, 420});
    step();
    EXPECT_EQ(sceneName(), "Rugby_PlayArea");
    EXPECT_TRUE(effects().empty());
    // The ripple sprite jumps to a touch that reaches the game, so finding it still parked shows
    // that both taps were swallowed.
    EXPECT_EQ(game->rippleSprite->position(), DesignSpace::parkingPoint);
}

TEST_F(PopUpAndButtonsTest, ReplayStartsTheSameGameFreshInTheSameWorld) {
    PlayArea* game = openWithResult(GameKind::Tennis, 2);
    // A score the old round holds, so the 0 expected below can only come from a newly built layer.
    game->score = 90;
    tap(game->popUpReplayMenu->position());
    step();
    EXPECT_EQ(sceneName(), "Tennis_PlayArea");
    PlayArea* replay = layer();
    // Only the pointer values are compared, since the old layer's scene has been replaced by now;
    // the asserts below read the new layer.
    ASSERT_NE(replay, game);
    EXPECT_EQ(replay->score, 0);
    EXPECT_EQ(replay->secondsLeft, 60);
    EXPECT_EQ(replay->countdownValue, 3);
    EXPECT_EQ(replay->roundLevel(), 9);
    EXPECT_EQ(Char_Selection_Global, 2);
    // The click plays and nothing is stopped; the new scene sends its screen view.
    EXPECT_EQ(effects(), std::vector<std::string>{"BtnpressSound.m4a"});
    EXPECT_TRUE(lines("audio effect stop-all").empty());
    const auto views = lines("java ");
    EXPECT_EQ(std::count_if(views.begin(), views.end(),
                            [](const std::string& l) {
                                return l.find("\"Grubblestomps_Tennis_PlayArea\"") != std::string::npos;
                            }),
              1);
}

TEST_F(PopUpAndButtonsTest, LevelButtonsOpenTheMap) {
    struct Case {
        GameKind kind;
        bool popUpLevel; // the pop-up's level button, else the in-play one above it
        bool stopsEffects;
    };
    const Case cases[] = {
        {GameKind::Rugby, true, false},
        {GameKind::Germs, true, false},
        {GameKind::Germs, false, true},
        {GameKind::DressUp, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(frameValues(c.kind).className);
        PlayArea* game = openWithResult(c.kind);
        tap(c.popUpLevel ? game->popUpLevelMenu->position() : game->levelMenu->position());
        // Both sides are "nothing was stopped": for the Rugby row stopsEffects is false, so the
        // list must be empty. The events were cleared when this row's pop-up opened, so the counts
        // don't add up over the loop.
        EXPECT_EQ(lines("audio effect stop-all").empty(), !c.stopsEffects);
        EXPECT_EQ(effectCount("BtnpressSound.m4a"), 1);
        if (!c.popUpLevel) {
            // Touch and back key are off already before the scene changes.
            EXPECT_FALSE(game->isTouchEnabled());
            EXPECT_FALSE(game->isKeypadEnabled());
        }
        // The checks on the old game's flags have to come before this step, which brings in the
        // map.
        step();
        EXPECT_EQ(sceneName(), "GP_Map");
    }
}

TEST_F(PopUpAndButtonsTest, SportsBackButtonLeavesWithoutStoppingEffects) {
    PlayArea* game = open(GameKind::FootBall);
    // Puts one effect into play before leaving, then clears its event line, so the lines read
    // below come from the tap alone.
    audio->playEffect("Three_3.m4a", false);
    clearEvents();
    tap(game->levelBackMenu->position());
    step();
    EXPECT_EQ(sceneName(), "GP_Map");
    EXPECT_TRUE(lines("audio effect stop-all").empty());
}

// A failing layer init gives no scene; every caller stays where it is.
class FailingGerms : public Germs_PlayArea {
public:
    bool init() override { return false; }
};

TEST_F(PopUpAndButtonsTest, ASceneThatCannotBeMadeLeavesTheRunningOne) {
    open(GameKind::Germs);
    clearEvents();
    EXPECT_EQ(PlayArea::sceneWithLayer(engine::createObject<FailingGerms>(), "Germs_PlayArea"), nullptr);
    // Log output arrives among the event lines with the prefix "log ", so hasLine can find it.
    EXPECT_TRUE(hasLine("log Germs_PlayArea could not be created; no scene made"));
    EXPECT_FALSE(PlayArea::replaceRunningScene(nullptr, "Iron_PlayArea"));
    EXPECT_TRUE(hasLine("log No Iron_PlayArea scene to open; staying on this scene"));
    // A scene change shows only after a frame, so without this step a wrongly queued scene would
    // go unnoticed by the name check.
    step();
    EXPECT_EQ(sceneName(), "Germs_PlayArea");
    EXPECT_EQ(engine::Director::shared().pendingScene(), nullptr);
}

TEST_F(PopUpAndButtonsTest, PopUpSoundToggleFlipsTheSoundSwitch) {
    PlayArea* game = openWithResult(GameKind::Tennis);
    // SetUp leaves Sound_Check at 1, so the first call switches to 0 and the second back to 1,
    // restoring both volumes.
    game->PopUp_SoundAction();
    EXPECT_EQ(Sound_Check, 0);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);
    // Tennis's copy plays no click.
    EXPECT_EQ(effectCount("BtnpressSound.m4a"), 0);
    game->PopUp_SoundAction();
    EXPECT_EQ(Sound_Check, 1);
    EXPECT_EQ(audio->effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->backgroundMusicVolume(), 0.2f);
}

TEST_F(FrameFixture, TouchRippleRestartsAtEachTouch) {
    PlayArea* game = open(GameKind::Rugby);
    engine::Sprite* ripple = game->rippleSprite;
    const engine::Size restingSize = ripple->contentSize();
    tap({200, 300});
    EXPECT_EQ(ripple->position(), Point(200, 300));
    EXPECT_EQ(ripple->contentSize(), restingSize);
    EXPECT_GT(ripple->numberOfRunningActions(), 0u);
    advance(0.1);
    tap({500, 600});
    EXPECT_EQ(ripple->position(), Point(500, 600));
    // The second ripple has run out after these 18 frames, and the sprite stays where the finger
    // was instead of going back to the parking point.
    advance(0.3);
    EXPECT_EQ(ripple->numberOfRunningActions(), 0u);
    EXPECT_EQ(ripple->position(), Point(500, 600));
}

class HandHintTest : public FrameFixture {
protected:
    engine::Sprite* hand() {
        // A new scene and a new hand per call, placed at (100, 100); the jump test measures its
        // heights from there.
        engine::Layer* layer = startScene();
        return HandHint::create(layer, {100, 100}, 40, 0, false);
    }
};

TEST_F(HandHintTest, DragDemoSlidesToTheTargetAndComesBack) {
    engine::Sprite* h = hand();
    HandHint::HintDragDemo(h, {170, 125}, {425, 465}, {170, 125}, HandHint::LeadIn::ShowThenHalfSecond);
    // 90 frames in, the hand rests on the target, tilted by -50 degrees. 0.6 s later, at 2.1 s, it
    // is hidden.
    advance(1.5);
    EXPECT_TRUE(h->isVisible());
    EXPECT_NEAR(h->positionX(), 425, 0.5);
    EXPECT_NEAR(h->positionY(), 465, 0.5);
    EXPECT_NEAR(h->rotation(), -50, 0.01);
    advance(0.6);
    EXPECT_FALSE(h->isVisible());
    // One cycle is 2.7 s; the next begins back at the start, upright.
    advance(0.55);
    EXPECT_TRUE(h->isVisible());
    EXPECT_NEAR(h->positionX(), 170, 0.5);
    EXPECT_NEAR(h->rotation(), 0, 0.01);
}

TEST_F(HandHintTest, JumpLoopHopsInPlace) {
    engine::Sprite* h = hand();
    HandHint::HintJumpLoop(h, 1.0f, 100.0f, HandHint::JumpEase::BaseBounce);
    // Half of the 1 s hop is its top: base height 100 plus jump height 100 gives 200. The other
    // half second brings it down to 100 again.
    advance(0.5);
    EXPECT_NEAR(h->positionY(), 200, 0.5);
    advance(0.5);
    EXPECT_NEAR(h->positionY(), 100, 0.5);
}

TEST_F(HandHintTest, ParksAsEachGameDoes) {
    struct Case {
        HandHint::Park how;
        bool visible;
        float scale;
    };
    // The last two rows end in the same state, hidden at scale 0; only the end state is checked
    // here, not the order in which it was reached.
    const Case cases[] = {
        {HandHint::Park::Hide, false, 1},
        {HandHint::Park::KeepVisible, true, 1},
        {HandHint::Park::ScaleZeroThenHide, false, 0},
        {HandHint::Park::HideThenScaleZero, false, 0},
    };
    for (const Case& c : cases) {
        engine::Sprite* h = hand();
        // Shown and wiggling first, so that the hiding rows have something to hide and the action
        // count has something to drop from.
        h->setVisible(true);
        HandHint::HintWiggleAround(h, {584, 350});
        HandHint::HintPark(h, c.how);
        EXPECT_EQ(h->numberOfRunningActions(), 0u);
        EXPECT_EQ(h->position(), DesignSpace::parkingPoint);
        EXPECT_EQ(h->isVisible(), c.visible);
        EXPECT_EQ(h->scale(), c.scale);
    }
}

TEST_F(FrameFixture, SportsHandShowsAfterTwoSecondsUnlessTheStarterWasTapped) {
    PlayArea* game = open(GameKind::BasketBall);
    // 1.9 s and then 2.1 s lie on either side of the two-second mark, so the pair pins the delay
    // to within 0.2 s.
    advance(1.9);
    EXPECT_FALSE(game->handHint->isVisible());
    advance(0.2);
    EXPECT_TRUE(game->handHint->isVisible());

    game = open(GameKind::Rugby);
    advance(1.9);
    // Touches the starter just before the hand is due. The next second passes the two-second mark,
    // and the hand must still be hidden and parked.
    tap({630, 430});
    advance(1.0);
    EXPECT_FALSE(game->handHint->isVisible());
    EXPECT_EQ(game->handHint->position(), DesignSpace::parkingPoint);
}

} // namespace
