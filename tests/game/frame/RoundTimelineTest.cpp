// The round's timeline on the manual clock: the back key's first second, the
// starters and Go, the clock's ticks and voice cues, time-up and the result,
// the early finish and the settings panel at the end.

#include "FrameFixture.h"

#include "care/Germs_PlayArea.h"
#include "care/Iron_PlayArea.h"
#include "care/Sewing_PlayArea.h"
#include "care/Washing_PlayArea.h"
#include "eating/EatingCompition_PlayArea.h"
#include "eating/EatingFood_PlayArea.h"
#include "engine/base/Random.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"
#include "sports/Rugby_PlayArea.h"

using engine::Point;
using frametest::FrameFixture;

namespace {

constexpr double kFrameSlack = 1.5 / 60.0;

// Where the sports' starter ball lies once it has landed.
constexpr Point kRugbyStarterLanding{630, 430};

class RoundTimelineTest : public FrameFixture {
protected:
    // Opens Rugby and taps its landed starter ball at 2.5 s; returns the time of Go.
    double startRugbyRound() {
        open(GameKind::Rugby);
        runUntil(2.5);
        tap(kRugbyStarterLanding);
        return 2.5 + 4.0;
    }

    // The eating games' starters, at `at`: the feeding game's first wish call
    // (its tutorial meal eaten), the race's tutorial fruit carried from the
    // basket to the plate and bitten up, its last bite at `at`.
    void endEatingTutorial(PlayArea* game, double at) {
        if (auto* feeding = dynamic_cast<EatingFood_PlayArea*>(game)) {
            // Go reshuffles the food shelves, which draw until every food is
            // placed: a constant draw would never end them.
            engine::setRandomSource(std::make_shared<engine::SeededRandomSource>(7));
            runUntil(at);
            feeding->Think_Fruit_Generate();
            return;
        }
        engine::TouchInput& input = engine::Director::shared().touchInput();
        auto view = [](Point p) { return Point(p.x, 1024.0f - p.y); };
        constexpr int kFramesBeforeLastBite = 3 + 4 * 2;
        runUntil(at - kFramesBeforeLastBite * enginetest::kFrameSeconds);
        input.begin(1, view({635, 200}));
        step();
        input.move(1, view({384, 120}));
        step();
        input.end(1, view({384, 120}));
        step();
        for (int bite = 0; bite < 4; ++bite) {
            tap({384, 100});
            step();
        }
        tap({384, 100});
    }

    void expectPlayedAt(const std::string& file, std::vector<double> wantSeconds) {
        const std::vector<double> got = effectTimes(file);
        ASSERT_EQ(got.size(), wantSeconds.size()) << file;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], wantSeconds[i], kFrameSlack) << file;
    }
};

TEST_F(RoundTimelineTest, BackKeyIsDeadForTheFirstSecondThenOpensTheMap) {
    open(GameKind::Germs);
    runUntil(0.5);
    pressBack();
    step();
    EXPECT_EQ(sceneName(), "Germs_PlayArea");

    runUntil(1.1);
    const unsigned machine = audio->playEffect("Washing_Machine.m4a", true);
    clearEvents();
    pressBack();
    // The looped game sound stops before the map is built; no click plays.
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines().front(), "audio effect stop-all");
    const auto looped = audio->playingLoopedEffects();
    EXPECT_EQ(std::count(looped.begin(), looped.end(), machine), 0);
    step();
    EXPECT_EQ(sceneName(), "GP_Map");
    EXPECT_EQ(effectCount("BtnpressSound.m4a"), 0);
}

// When each class's countdown starts and where Go falls, from the scene's opening.
TEST_F(RoundTimelineTest, GoComesAtItsTimePerStarter) {
    struct Case {
        GameKind kind;
        double starterAt; // < 0: the build arms the starter
        double threeAt;
        double goAt;
    };
    const Case cases[] = {
        {GameKind::Germs, -1, 2.0, 5.0},
        {GameKind::Iron, -1, 2.0, 5.0},
        {GameKind::Sewing, -1, 3.0, 6.0},
        {GameKind::Washing, -1, 1.0, 4.0},
        {GameKind::Rugby, 2.5, 3.5, 6.5},
        {GameKind::EatingFood, 0.5, 1.5, 4.5},
        {GameKind::EatingCompition, 0.5, 1.5, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(frameValues(c.kind).className);
        clearEvents();
        PlayArea* game = open(c.kind);
        if (c.kind == GameKind::Rugby) {
            runUntil(c.starterAt);
            tap(kRugbyStarterLanding);
        } else if (c.starterAt >= 0) {
            endEatingTutorial(game, c.starterAt);
        }
        runUntil(c.goAt + 1.2);
        expectPlayedAt("Three_3.m4a", {c.threeAt});
        expectPlayedAt("Two_2.m4a", {c.threeAt + 1});
        expectPlayedAt("One_1.m4a", {c.threeAt + 2});
        expectPlayedAt("Go.m4a", {c.goAt});
        expectPlayedAt("Whistel.m4a", c.kind == GameKind::Rugby ? std::vector<double>{c.goAt} : std::vector<double>{});
        // The clock's first tick comes a second after Go.
        expectPlayedAt("Clock_Tick.m4a", {c.goAt + 1});
        EXPECT_EQ(game->countdownValue, 0);
        EXPECT_FALSE(game->countdownSprite->isVisible());
    }
}

TEST_F(RoundTimelineTest, DressUpHasNoCountdownAndItsClockRunsFromTheBuild) {
    PlayArea* game = open(GameKind::DressUp);
    runUntil(2.2);
    EXPECT_EQ(effectCount("Three_3.m4a"), 0);
    EXPECT_EQ(effectCount("Go.m4a"), 0);
    expectPlayedAt("Clock_Tick.m4a", {1.0, 2.0});
    EXPECT_EQ(game->clockLabel->string(), "28");
}

TEST_F(RoundTimelineTest, EatingFoodStopsEveryEffectAtEachCountdownStep) {
    endEatingTutorial(open(GameKind::EatingFood), 0.5);
    clearEvents();
    runUntil(4.6);
    const auto all = lines("audio effect");
    for (const char* digit : {"Three_3.m4a", "Two_2.m4a", "One_1.m4a"}) {
        SCOPED_TRACE(digit);
        const auto played =
            std::find_if(all.begin(), all.end(), [&](const std::string& line) { return effectFile(line) == digit; });
        ASSERT_NE(played, all.end());
        ASSERT_NE(played, all.begin());
        EXPECT_EQ(*(played - 1), "audio effect stop-all");
    }
    // The three digits, Go, and the first wish of play, which Go brings.
    EXPECT_EQ(lines("audio effect stop-all").size(), 5u);
}

TEST_F(RoundTimelineTest, SportsRoundTicksToTimeUpAndTheResult) {
    const double go = startRugbyRound();
    PlayArea* game = layer();

    runUntil(go + 49.5);
    EXPECT_EQ(game->clockLabel->string(), "11");
    EXPECT_EQ(game->clockLabel->color(), engine::Color3B::black());
    runUntil(go + 50.2);
    EXPECT_EQ(game->clockLabel->string(), "10");
    EXPECT_EQ(game->clockLabel->color(), engine::Color3B::red());
    expectPlayedAt("Hurry_Up.m4a", {go + 50});

    runUntil(go + 60.5);
    EXPECT_EQ(game->clockLabel->string(), "0");
    expectPlayedAt("5_Five.m4a", {go + 55});
    expectPlayedAt("4_Four.m4a", {go + 56});
    expectPlayedAt("3_Three.m4a", {go + 57});
    expectPlayedAt("2_Two.m4a", {go + 58});
    expectPlayedAt("1_One.m4a", {go + 59});
    EXPECT_EQ(effectTimes("Clock_Tick.m4a").size(), 60u);
    EXPECT_TRUE(game->isTouchEnabled());

    runUntil(go + 61.5);
    expectPlayedAt("Lets_See_Who_Is_The_Best.m4a", {go + 61});
    EXPECT_EQ(effectTimes("Clock_Tick.m4a").size(), 60u);
    EXPECT_EQ(game->secondsLeft, 0);
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FALSE(game->popUpBackdropItem->isVisible());

    runUntil(go + 64.2);
    EXPECT_NEAR(timeOf("store flush"), go + 64, kFrameSlack);
    EXPECT_TRUE(game->popUpBackdropItem->isVisible());
    EXPECT_EQ(game->resultLabel->string(), "Level Failed");
    EXPECT_TRUE(game->isGameOverDone());
}

TEST_F(RoundTimelineTest, EarnedStarsLandOneAfterAnother) {
    const double go = startRugbyRound();
    PlayArea* game = layer();
    game->score = 250;
    store->setInteger("Game1_Score", 400);
    const double result = go + 64;
    runUntil(result + 0.35);
    EXPECT_FALSE(game->filledStars[0]->isVisible());
    runUntil(result + 0.45);
    EXPECT_TRUE(game->filledStars[0]->isVisible());
    EXPECT_FALSE(game->filledStars[1]->isVisible());
    runUntil(result + 3.3);
    expectPlayedAt("Game_Complete_Star.m4a", {result + 1.1, result + 1.3, result + 1.5});
    // This round fell short of the stored best.
    expectPlayedAt("Is_This_Your_Best.m4a", {result + 3.1});
    for (engine::ParticleSystem* particles : game->starParticles)
        EXPECT_NE(particles, nullptr);
    EXPECT_EQ(game->filledStars[2]->scale(), 1.0f);
}

TEST_F(RoundTimelineTest, WashingClockSpeaksTheDoorLineAndTakesAPointATick) {
    PlayArea* game = open(GameKind::Washing);
    runUntil(4.5);
    const unsigned machine = audio->playEffect("Washing_Machine.m4a", true);
    runUntil(5.2);
    // The first tick stops the effects first.
    const auto looped = audio->playingLoopedEffects();
    EXPECT_EQ(std::count(looped.begin(), looped.end(), machine), 0);
    expectPlayedAt("Tap_On_The_Door_Now.m4a", {5.0});
    runUntil(4.0 + 120.5);
    EXPECT_EQ(game->score, 80);
    EXPECT_EQ(game->scoreLabel->string(), "80");
    // Praise at 195, 190, ..., 80 (the scripted draw picks the first line).
    EXPECT_EQ(effectCount("Awesome.m4a"), 24);
}

TEST_F(RoundTimelineTest, GermsVoicesWhileGermsRemain) {
    auto* game = static_cast<Germs_PlayArea*>(open(GameKind::Germs));
    runUntil(5.0 + 31.5);
    expectPlayedAt("Tap_On_Germs_Now.m4a", {6.0});
    // The ticks that start at 56, 54, ..., 30 seconds left so far.
    EXPECT_EQ(effectCount("Germs_1.m4a"), 14);
    game->germsCleared = 1;
    runUntil(5.0 + 62);
    EXPECT_EQ(effectCount("Germs_1.m4a"), 14);
}

TEST_F(RoundTimelineTest, EarlyFinishRunsOnceAndKeepsTheClockWhereItStands) {
    auto* game = static_cast<Iron_PlayArea*>(open(GameKind::Iron));
    runUntil(5.0 + 20.5);
    ASSERT_EQ(game->secondsLeft, 100);
    game->garmentDone.fill(true);
    tap({300, 300});
    step(30);
    tap({300, 300});
    EXPECT_EQ(game->finishRoundDone, 1);
    EXPECT_EQ(game->timerBar->numberOfRunningActions(), 0u);
    runUntil(5.0 + 20.5 + 3.2);
    EXPECT_EQ(game->secondsLeft, 100);
    EXPECT_EQ(game->clockLabel->string(), "100");
    EXPECT_EQ(effectCount("Lets_See_Who_Is_The_Best.m4a"), 0);
    EXPECT_TRUE(game->isGameOverDone());
    runUntil(5.0 + 40);
    EXPECT_EQ(lines("store flush").size(), 1u);
    // Early finish with 100 s left: all three stars.
    EXPECT_EQ(stored("Game5_Star"), 3);
}

TEST_F(RoundTimelineTest, GermsEarlyFinishTurnsTheTouchOff) {
    auto* game = static_cast<Germs_PlayArea*>(open(GameKind::Germs));
    runUntil(5.0 + 37.5);
    game->germsCleared = game->dustDone = game->sprayDone = 1;
    tap({300, 300});
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_EQ(game->clockLabel->string(), "23");
    runUntil(5.0 + 37.5 + 3.2);
    EXPECT_TRUE(game->isGameOverDone());
}

TEST_F(RoundTimelineTest, SewingPraisesTheLookOnceThoughGameOverChecksAgain) {
    auto* game = static_cast<Sewing_PlayArea*>(open(GameKind::Sewing));
    runUntil(6.0 + 10.5);
    for (unsigned char& done : game->spotDone)
        done = 1;
    game->SewingClothesThumb_Hide();
    game->SewingClothesThumb_Hide();
    runUntil(6.0 + 10.5 + 3.5);
    EXPECT_TRUE(game->isGameOverDone());
    EXPECT_EQ(effectCount("Wow_Its_Looking_Great.m4a"), 1);
    // Asked again, the result does not run a second time.
    game->GameOverAction();
    EXPECT_EQ(lines("store flush").size(), 1u);
}

TEST_F(RoundTimelineTest, AFullBarEndsTheRaceAtTheNextTick) {
    auto* game = static_cast<EatingCompition_PlayArea*>(open(GameKind::EatingCompition));
    endEatingTutorial(game, 0.5);
    runUntil(4.5 + 6.2);
    ASSERT_EQ(game->clockLabel->string(), "54");
    game->childBar = 102;
    runUntil(4.5 + 7.2);
    expectPlayedAt("Lets_See_Who_Is_The_Best.m4a", {4.5 + 7});
    EXPECT_EQ(game->secondsLeft, 0);
    EXPECT_EQ(game->clockLabel->string(), "54");
    EXPECT_FALSE(game->isTouchEnabled());
}

TEST_F(RoundTimelineTest, SettingsPanelIsDisabledAtTheEndOfARound) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "early finish" : "time-up");
        auto* game = static_cast<Washing_PlayArea*>(open(GameKind::Washing));
        EXPECT_TRUE(game->gearMenu->isTouchEnabled());
        if (early) {
            runUntil(10);
            game->unloaded.fill(true);
            tap({300, 300});
        } else {
            runUntil(4.0 + 121.5);
        }
        EXPECT_FALSE(game->gearItem->isEnabled());
        EXPECT_FALSE(game->gearMenu->isTouchEnabled());
        EXPECT_FALSE(game->panelSoundMenu->isTouchEnabled());
        EXPECT_FALSE(game->panelLevelMenu->isTouchEnabled());
        EXPECT_FALSE(game->panelHomeMenu->isTouchEnabled());
        // The last garment out parks the hand as the round finishes early.
        EXPECT_EQ(game->handHint->isVisible() || game->handHint->position() != DesignSpace::parkingPoint, !early);
    }
}

TEST_F(RoundTimelineTest, LeavingBeforeTheResultStoresNothing) {
    open(GameKind::DressUp);
    runUntil(31.5);
    EXPECT_EQ(effectCount("Lets_See_Who_Is_The_Best.m4a"), 1);
    runUntil(33.5);
    pressBack();
    runUntil(40);
    EXPECT_EQ(sceneName(), "GP_Map");
    EXPECT_TRUE(lines("store set Game").empty());
    EXPECT_TRUE(lines("store flush").empty());
}

} // namespace
