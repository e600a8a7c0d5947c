/*
 * Runs a mini-game round from build to result for every game class, reading what differs between
 * games from the class's FrameValues row and calling hooks for the rest. init() builds the scene,
 * the countdown steps 3, 2, 1 lead to Go and PlayAction, and TimerClock then ticks once a second
 * until time-up or the round's goal. Time-up and FinishRound both schedule GameOverAction, which
 * works out stars, stores progress and fills the result pop-up. The steps share countdownValue,
 * secondsLeft, score and the done flags. Navigation replaces the running scene, and the settings
 * panel and sound buttons share the global Sound_Check.
 */
#include "frame/PlayArea.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/menu/Menu.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/SettingsStore.h"
#include "engine/text/Label.h"
#include "frame/DesignSpace.h"
#include "frame/GameScenes.h"
#include "frame/HandHint.h"
#include "frame/ProgressKeys.h"
#include "frame/SceneHelpers.h"
#include "shell/ButtonActions.h"
#include "shell/GP_Map.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/HelloWorld.h"
#include "shell/demoClass.h"

namespace {

using engine::Point;
using SceneHelpers::formatNumber;
using SceneHelpers::playEffect;
using SceneHelpers::stopAllEffects;

constexpr const char* kScreenNamePrefix = "Grubblestomps_";
constexpr const char* kClickSound = "BtnpressSound.m4a";

constexpr float kOneSecond = 1.0f;
constexpr float kBackKeyDelaySeconds = 1.0f;
constexpr float kResultDelaySeconds = 3.0f;

// Countdown digit steps: the value shown, its image and voice.
struct DigitStep {
    const char* image;
    const char* voice;
};
// Indexed by the digit itself; entry 0 is a placeholder, because only the values 1 to 3 reach
// runDigitStep.
constexpr DigitStep kDigitSteps[4] = {
    {nullptr, nullptr},
    {"Count_1.png", "One_1.m4a"},
    {"Count_2.png", "Two_2.m4a"},
    {"Count_3.png", "Three_3.m4a"},
};
// A digit fades in, shrinks and holds for 0.2 s each, 0.6 s in all, so it is hidden again before
// the next step comes one second after it.
constexpr float kDigitStartScale = 3.0f;
constexpr float kDigitFadeSeconds = 0.2f;
constexpr float kDigitShrinkSeconds = 0.2f;
constexpr float kDigitHoldSeconds = 0.2f;

// Round clock.
constexpr int kRedFromSeconds = 10;
constexpr float kPulseHalfSeconds = 0.3f;
constexpr float kPulseScale = 0.7f;
// Indexed by the seconds left. Entry 0 is null and must not be played, which is why runTick checks
// for 1 to 5 first.
constexpr const char* kNumberVoices[6] = {nullptr, "1_One.m4a", "2_Two.m4a", "3_Three.m4a", "4_Four.m4a", "5_Five.m4a"};

// Result.
constexpr int kResultFontSize = 50;
constexpr int kScoreFontSize = 40;
constexpr int kCompleteParticlesZ = 1000;
constexpr int kStarParticlesZ = 70;
constexpr float kStarStartScale = 3.0f;
constexpr float kStarFirstDelaySeconds = 0.4f;
constexpr float kStarDelayStepSeconds = 0.2f;
constexpr float kStarFadeSeconds = 0.2f;
constexpr float kStarLandSeconds = 0.5f;
constexpr float kBestScoreCheckDelaySeconds = 2.0f;
// One past the last star index (0 to 2). Star_Partical_Show takes this value as a request for the
// best-score check instead of a star.
constexpr int kBestScoreCheckIndex = 3;

// Settings panel.
constexpr float kGearPressSeconds = 0.1f;
constexpr float kGearPressScale = 0.8f;
constexpr float kFanTurnSeconds = 0.2f;
constexpr float kFanMoveSeconds = 1.0f;
// Has to outlast the slowest part of the fan: the sound button waits 0.2 s and moves for 1.0 s, so
// it arrives at 1.2 s, and touches change over at 1.3 s.
constexpr float kFanSettleSeconds = 1.3f;
constexpr float kFanOpenRotation = 0.0f;
constexpr float kFanClosedRotation = 180.0f;
// Delays of the fan's turns and moves after a gear press.
constexpr float kSoundTurnDelay = 0.5f, kLevelTurnDelay = 0.4f, kHomeTurnDelay = 0.3f;
constexpr float kSoundMoveDelay = 0.2f, kLevelMoveDelay = 0.1f, kHomeMoveDelay = 0.0f;

// The null checks in these helpers let the shared code run for classes that build no panel, or
// only some of its buttons.
void runTurn(engine::Node* node, float delaySeconds, float degrees) {
    if (!node) return;
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delaySeconds), engine::RotateTo::create(kFanTurnSeconds, degrees)}));
}

// The menu is shown after its delay but before it moves, so it is seen sliding out. runFanClose
// mirrors this and hides only after the move, so the button is seen going back.
void runFanOpen(engine::Node* menu, float delaySeconds, Point target) {
    if (!menu) return;
    menu->runAction(
        engine::Sequence::create({engine::DelayTime::create(delaySeconds), engine::Show::create(),
                                  engine::EaseBackOut::create(engine::MoveTo::create(kFanMoveSeconds, target))}));
}

void runFanClose(engine::Node* menu, float delaySeconds, Point rest) {
    if (!menu) return;
    menu->runAction(engine::Sequence::create({engine::DelayTime::create(delaySeconds),
                                              engine::EaseBackIn::create(engine::MoveTo::create(kFanMoveSeconds, rest)),
                                              engine::Hide::create()}));
}

void setMenuTouch(engine::Menu* menu, bool on) {
    if (menu) menu->setTouchEnabled(on);
}

void stopActions(engine::Node* node) {
    if (node) node->stopAllActions();
}

} // namespace

// --- Creation road and back key ------------------------------------------------

std::string PlayArea::typeName() const {
    return values().className;
}

bool PlayArea::initLayerAndScreenView() {
    if (!engine::Layer::init()) return false;
    const std::string screenName = std::string(kScreenNamePrefix) + values().className;
    GoogleAnalytics::sendScreen(screenName.c_str());
    return true;
}

// The result is false as soon as one stage fails, and create() then gives null. BuildScene makes
// the game's own nodes; finishBuild adds the shared ones only after that has succeeded.
bool PlayArea::init() {
    if (!initLayerAndScreenView()) return false;
    if (!BuildScene()) return false;
    finishBuild();
    return true;
}

// Worked out from the global world choice at each call, so it follows Char_Selection_Global if
// that changes. A choice outside 1 to 4 counts as world 1, which keeps the level usable as a key
// index in GameOverAction.
int PlayArea::roundLevel() const {
    return levelFor(gameKind(), Char_Selection_Global);
}

int PlayArea::world() const {
    return playedWorld(Char_Selection_Global);
}

// The class name comes as a parameter because a null layer could not be asked for its own name in
// the log line.
engine::Scene* PlayArea::sceneWithLayer(PlayArea* layer, const char* className) {
    if (!layer) {
        engine::log("%s could not be created; no scene made", className);
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

// Callers pass the result of a scene() call straight in, so a null scene is an expected input: it
// is logged and the current scene stays. The return value lets a caller undo what it switched off
// before leaving.
bool PlayArea::replaceRunningScene(engine::Scene* scene, const char* what) {
    if (!scene) {
        engine::log("No %s scene to open; staying on this scene", what);
        return false;
    }
    engine::Director::shared().replaceScene(scene);
    return true;
}

void PlayArea::keyBackClicked() {
    // A game's looped effect (a towel rub, the machine, the iron) must not
    // play on over the map. No click, nothing stored.
    stopAllEffects();
    replaceRunningScene(GP_Map::scene(), "GP_Map");
}

void PlayArea::setkey_back_enable() {
    setKeypadEnabled(true);
}

// --- Touches ------------------------------------------------------------------

void PlayArea::storeTouchPoint(const engine::TouchSet& touches) {
    // front() needs a non-empty set; each caller checks that first. Only the first touch of the
    // set is used, so further fingers have no effect on touchPoint.
    touchPoint = touches.front()->location();
    // The clothes-care, eating and dress-up games free what no node shows any
    // more at every touch (textures swapped away by their steps).
    if (!values().sports) engine::TextureCache::shared().removeUnusedTextures();
}

void PlayArea::touchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    storeTouchPoint(touches);
    UserTouchAction(touchPoint);
}

void PlayArea::touchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) storeTouchPoint(touches);
}

void PlayArea::touchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) storeTouchPoint(touches);
}

void PlayArea::touchesCancelled(const engine::TouchSet& touches) {
    // Outside the sports a cancelled touch ends like a lifted finger. In the sports it is ignored
    // and touchPoint keeps its last value.
    if (!values().sports) touchesEnded(touches);
}

void PlayArea::UserTouchAction(Point point) {
    playTouchRipple(point);
}

// --- Countdown ------------------------------------------------------------------

void PlayArea::Count_Down_Action() {
    // One call is one step. With countdownValue at 3, three calls show 3, 2 and 1 and leave the
    // value at 0, and the fourth call falls through to Go.
    if (values().countdownStopsEffects) stopAllEffects();
    if (countdownValue >= 1 && countdownValue <= 3) {
        runDigitStep(countdownValue);
        return;
    }
    runGoStep();
}

void PlayArea::runDigitStep(int value) {
    const DigitStep& step = kDigitSteps[value];
    if (countdownSprite) {
        // A digit's sequence may still be on the sprite; it is dropped so that its final Hide
        // cannot hide the new digit.
        countdownSprite->stopAllActions();
        countdownSprite->setScale(kDigitStartScale * DesignSpace::scaleAvg);
        countdownSprite->setTexture(engine::TextureCache::shared().addImage(step.image));
        countdownSprite->runAction(engine::Sequence::create({
            engine::Show::create(),
            engine::FadeIn::create(kDigitFadeSeconds),
            engine::ScaleTo::create(kDigitShrinkSeconds, DesignSpace::scaleAvg),
            engine::DelayTime::create(kDigitHoldSeconds),
            engine::Hide::create(),
        }));
    }
    // Lowered before the voice and before any scheduling, so the next call, whoever makes it, sees
    // the next digit. This happens even without a sprite, so the countdown still reaches Go.
    countdownValue = value - 1;
    playEffect(step.voice);
    // The first step of a delayed starter came from a call action; it brings
    // the other three one second apart.
    if (value == 3 && values().starter == CountdownStarter::CallAfterDelay) startCountdown();
}

void PlayArea::runGoStep() {
    const FrameValues& v = values();
    switch (v.goHint) {
    case GoHint::None:
        break;
    case GoHint::IronDragDemo:
        HandHint::HintDragDemo(handHint, v.hint.point, v.goHintPoint, v.hint.point,
                               HandHint::LeadIn::ShowThenHalfSecond);
        break;
    case GoHint::WashingWiggle:
        // Made visible here because HintWiggleAround only places and moves the hand. The drag demo
        // above needs no such step, as its lead-in shows the hand itself.
        if (handHint) {
            handHint->setVisible(true);
            handHint->stopAllActions();
        }
        HandHint::HintWiggleAround(handHint, v.goHintPoint);
        break;
    }
    if (v.touchOnAtGo) setTouchEnabled(true);
    // The repeating countdown has to be taken off here: countdownValue stays at 0, so another call
    // would run the Go step, and with it PlayAction, a second time.
    unschedule(&PlayArea::Count_Down_Action);
    PlayAction();
    onGoAfterPlayAction();
    if (v.whistleAtGo) playEffect("Whistel.m4a");
    playEffect("Go.m4a");
}

// Repeats until runGoStep unschedules it. The sport and eating starters that wait for a tap or a
// first fruit are not armed by armCountdownStarter, which handles just the two that begin by
// themselves.
void PlayArea::startCountdown() {
    schedule(&PlayArea::Count_Down_Action, kOneSecond);
}

void PlayArea::armCountdownStarter() {
    const FrameValues& v = values();
    switch (v.starter) {
    case CountdownStarter::ScheduleAtBuild:
        startCountdown();
        break;
    case CountdownStarter::CallAfterDelay:
        if (countdownSprite)
            countdownSprite->runAction(engine::Sequence::create({
                // This brings only the first digit. runDigitStep sees the value 3 with this
                // starter and schedules the remaining steps.
                engine::DelayTime::create(v.starterDelaySeconds),
                engine::CallFunc::create(this, &PlayArea::Count_Down_Action),
            }));
        break;
    default:
        break;
    }
}

// --- Round clock and early finish ------------------------------------------------

void PlayArea::startRoundClock() {
    // The ring is an animation with its own duration and does not read secondsLeft; starting it
    // together with the clock keeps the two in step.
    startTimerRing(static_cast<float>(values().roundSeconds));
    schedule(&PlayArea::TimerClock, kOneSecond);
}

void PlayArea::TimerClock() {
    // The test comes before the decrement. A clock at 1 ticks down and shows 0, and the call one
    // second later ends the round, so the player sees the 0 for a full second. A reached goal also
    // ends the round here, at the next clock call.
    if (secondsLeft < 1 || roundGoalReached())
        runTimeUp();
    else
        runTick();
}

void PlayArea::runTick() {
    onTickBeforeClockSound();
    playEffect("Clock_Tick.m4a");
    onTickAfterClockSound();
    // The two hooks above still see the old count, while the colour, the voices, the label and
    // onTickEnd work with the new one. Going from 11 to 10, for example, turns the label red and
    // plays the hurry line in the same tick.
    --secondsLeft;
    if (secondsLeft <= kRedFromSeconds && clockLabel) {
        clockLabel->setColor(engine::Color3B::red());
        // The label is put back to full scale before each pulse, so a pulse cut short cannot leave
        // it small. The pulse takes 0.6 s and fits between two ticks.
        clockLabel->stopAllActions();
        clockLabel->setScale(DesignSpace::scaleAvg);
        clockLabel->runAction(engine::Sequence::create({
            engine::ScaleTo::create(kPulseHalfSeconds, kPulseScale * DesignSpace::scaleAvg),
            engine::ScaleTo::create(kPulseHalfSeconds, DesignSpace::scaleAvg),
        }));
    }
    if (secondsLeft == kRedFromSeconds) playEffect("Hurry_Up.m4a");
    if (secondsLeft >= 1 && secondsLeft <= 5) playEffect(kNumberVoices[secondsLeft]);
    if (clockLabel) clockLabel->setString(formatNumber("%d", secondsLeft));
    onTickEnd();
}

void PlayArea::runTimeUp() {
    const FrameValues& v = values();
    if (v.timeUpDisablesSettings) {
        // SettingDisable switches the gear menu's touch on, so the gear has to be turned off after
        // it, not before. FinishRound keeps the same order.
        SettingDisable();
        if (gearItem) gearItem->setEnabled(false);
        setMenuTouch(gearMenu, false);
    }
    if (v.timeUpTouchOffEarly) setTouchEnabled(false);
    // Runs while secondsLeft still holds the remaining time, so a game whose goal was reached
    // early can still read it; the next line clears it.
    onTimeUpFirstSteps();
    secondsLeft = 0;
    if (clockLabel) {
        clockLabel->stopAllActions();
        clockLabel->setScale(DesignSpace::scaleAvg);
    }
    unschedule(&PlayArea::TimerClock);
    onTimeUpStops();
    // The result waits three seconds, which leaves room for the voice line below. The clock is
    // already unscheduled, so no further tick can run time-up again in between.
    scheduleOnce(&PlayArea::GameOverAction, kResultDelaySeconds);
    setTouchEnabled(false);
    releaseHeldAtTouchOff();
    // Effects are stopped before the closing line is played; the other way round the line itself
    // would be cut off.
    stopAllEffects();
    playEffect("Lets_See_Who_Is_The_Best.m4a");
}

// The early end of a round, which runs at most once. Unlike time-up it leaves secondsLeft as it
// is, so the SecondsOrTasks rule can turn the time saved into stars. It also skips the time-up
// hooks and lets running effects play on.
void PlayArea::FinishRound() {
    if (finishRoundDone) return;
    finishRoundDone = 1;
    SettingDisable();
    if (gearItem) gearItem->setEnabled(false);
    setMenuTouch(gearMenu, false);
    const FrameValues& v = values();
    if (v.finishTouchOff) setTouchEnabled(false);
    stopActions(timerBar);
    unschedule(&PlayArea::TimerClock);
    scheduleOnce(&PlayArea::GameOverAction, kResultDelaySeconds);
    if (v.finishVoice) playEffect(v.finishVoice);
}

// --- Result and stored progress --------------------------------------------------

int PlayArea::earnedStars() const {
    // Counts thresholds from the first up and stops at the first one missed. With thresholds of
    // 100, 200 and 300, a score of 250 passes two and gives 2 stars.
    int stars = 0;
    for (int k = 0; k < 3; ++k) {
        const int threshold = starThresholds[static_cast<std::size_t>(k)];
        bool earned = false;
        switch (values().starRule) {
        case StarRule::Score:
            earned = score >= threshold;
            break;
        case StarRule::ScoreWithGermsTasks:
            earned = score >= threshold && allTasksDone();
            break;
        case StarRule::SecondsOrTasks:
            // Finished tasks vouch for the first star only. With all tasks done but fewer seconds
            // left than the first threshold, k = 0 passes, k = 1 fails and the result is 1 star.
            earned = secondsLeft >= threshold || (k == 0 && allTasksDone());
            break;
        case StarRule::ChildBarLead:
            earned = raceChildBar() >= threshold && raceChildBar() > raceGirlBar();
            break;
        }
        // Thresholds rise and the further conditions are the same for every
        // star, so the earned stars are always the first ones.
        if (!earned) break;
        stars = k + 1;
    }
    return stars;
}

bool PlayArea::roundCompleted() const {
    // Chooses the text, voice and particles of the result, separately from the star count. Under
    // SecondsOrTasks only the finished tasks matter here, not the seconds left.
    switch (values().starRule) {
    case StarRule::Score:
        return score >= starThresholds[0];
    case StarRule::ScoreWithGermsTasks:
        return score >= starThresholds[0] && allTasksDone();
    case StarRule::SecondsOrTasks:
        return allTasksDone();
    // The race is won, as the other games are, only with a star: a tie or a
    // lead below the first threshold fails.
    case StarRule::ChildBarLead:
        return earnedStars() >= 1;
    }
    return false;
}

void PlayArea::GameOverAction() {
    // The scheduler already runs it once; the guard keeps it so for any caller.
    if (gameOverDone) return;
    gameOverDone = true;

    // This hook runs before the stars are counted, so a change it makes to the score or the tasks
    // still counts in the result.
    onGameOverFirstStep();
    stopAllEffects();
    onGameOverStops();
    openResultPopUp();

    const int level = roundLevel();
    // Levels count from 1 and the key arrays from 0, hence level - 1 here and for the score key.
    const char* starKey = ProgressKeys::GameStar[static_cast<std::size_t>(level - 1)];
    const char* scoreKey = ProgressKeys::GameScore[static_cast<std::size_t>(level - 1)];
    engine::SettingsStore& store = engine::settingsStore();

    const int stars = earnedStars();
    for (int k = 1; k <= stars; ++k) {
        runStarAnimation(k - 1);
        // Stored stars never go down. With 2 stored and 3 earned, only k = 3 writes; with 3 stored
        // and 1 earned, nothing is written, though the animation still shows the one star of this
        // round.
        if (store.getInteger(starKey, 0) < k) store.setInteger(starKey, k);
    }
    // Progress moves on by one level, and only from the level directly before. Finishing level 5
    // with 4 stored writes 5, while a replay of level 2 then leaves the 5 alone. The stored stars
    // are read, so a star from an earlier round counts too.
    if (store.getInteger(starKey, 0) >= 1 && ProgressKeys::storedGameLevel() == level - 1)
        store.setInteger(ProgressKeys::Game_Level, level);

    if (resultLabel) resultLabel->setVisible(true);
    if (!roundCompleted()) {
        playEffect("You_Can_Do_Better.m4a");
        playEffect("Level_Fail.m4a");
        if (resultLabel) {
            resultLabel->setFontSize(kResultFontSize);
            resultLabel->setString("Level Failed");
        }
    } else {
        Level_Complete_Sound();
        if (resultLabel) {
            resultLabel->setFontSize(kResultFontSize);
            resultLabel->setString("Level Completed");
        }
        completeParticles = engine::ParticleSystem::create("Complette_Particals.plist");
        if (completeParticles) {
            completeParticles->setPosition(DesignSpace::centre);
            completeParticles->setScale(1.0f);
            addChild(completeParticles, kCompleteParticlesZ);
        }
    }
    if (resultScoreLabel) resultScoreLabel->setVisible(true);
    if (highScoreLabel) highScoreLabel->setVisible(true);

    // The best score is written before the high score label reads it back, so a new record shows
    // at once as both score and high score.
    if (store.getInteger(scoreKey, 0) < score) store.setInteger(scoreKey, score);
    store.flush();

    if (resultScoreLabel) {
        resultScoreLabel->setFontSize(kScoreFontSize);
        resultScoreLabel->setString(formatNumber("Score : %d", score));
    }
    if (highScoreLabel) {
        highScoreLabel->setFontSize(kScoreFontSize);
        highScoreLabel->setString(formatNumber("High Score: %d", store.getInteger(scoreKey, 0)));
    }
}

void PlayArea::runStarAnimation(int starIndex) {
    engine::Sprite* star = filledStars[static_cast<std::size_t>(starIndex)];
    if (!star) return;
    star->stopAllActions();
    star->setScale(kStarStartScale);
    // The start is staggered by index: the stars wait 0.4, 0.6 and 0.8 s, fade in for 0.2 s and
    // land over 0.5 s, so their particles come at 1.1, 1.3 and 1.5 s.
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::DelayTime::create(kStarFirstDelaySeconds + kStarDelayStepSeconds * static_cast<float>(starIndex)),
        engine::Show::create(),
        engine::FadeIn::create(kStarFadeSeconds),
        engine::EaseBounceInOut::create(engine::ScaleTo::create(kStarLandSeconds, 1.0f)),
        engine::CallFuncND::create(this, &PlayArea::Star_Partical_Show, starIndex),
    };
    // The best-score check hangs on the first star alone, so it runs at most once per result, 2 s
    // after that star lands, and not at all in a round without stars.
    if (starIndex == 0) {
        steps.push_back(engine::DelayTime::create(kBestScoreCheckDelaySeconds));
        steps.push_back(engine::CallFuncND::create(this, &PlayArea::Star_Partical_Show, kBestScoreCheckIndex));
    }
    star->runAction(engine::Sequence::create(steps));
}

void PlayArea::Star_Partical_Show(engine::Node*, int index) {
    if (index == kBestScoreCheckIndex) {
        const int level = roundLevel();
        const int best =
            engine::settingsStore().getInteger(ProgressKeys::GameScore[static_cast<std::size_t>(level - 1)], 0);
        // GameOverAction has stored this round's score by now if it was a record. The stored best
        // is therefore higher only when an earlier round did better, and equal after a new record,
        // which stays silent.
        if (best > score) playEffect("Is_This_Your_Best.m4a");
        return;
    }
    if (index < 0 || index > 2) {
        engine::log("Star_Partical_Show: no star %d", index);
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    engine::ParticleSystem* particles = engine::ParticleSystem::create("Star_Given_Particals.plist");
    if (particles && filledStars[i]) {
        particles->setPosition(filledStars[i]->position());
        particles->setScale(1.0f);
        addChild(particles, kStarParticlesZ);
        starParticles[i] = particles;
    }
    playEffect("Game_Complete_Star.m4a");
}

// --- Voice lines ------------------------------------------------------------------

void PlayArea::Appreciation_Sound() {
    // The count has to be between 1 and the size of kPraiseLines: zero would divide by zero, and
    // more would read past the array.
    const uint32_t r = engine::randomDraw() % static_cast<uint32_t>(values().praiseLineCount);
    playEffect(kPraiseLines[r]);
}

void PlayArea::addScore(int points) {
    score += points;
    showScore();
    // Tests the new total, not the points added: reaching 40, 45 or 60 brings praise, 50 does not.
    // A step that jumps over a multiple gets none.
    if (score % 20 == 0 || score % 15 == 0) Appreciation_Sound();
}

int PlayArea::timeBonusPoints(int secondsLeft, const TimeBonusRule& rule) {
    // The limits are strict and are tried from the first on, so the larger has to stand first.
    // With limits of 30 and 15, exactly 30 seconds left earns the second value and exactly 15 the
    // third.
    if (secondsLeft > rule.moreThanSeconds[0]) return rule.points[0];
    if (secondsLeft > rule.moreThanSeconds[1]) return rule.points[1];
    return rule.points[2];
}

void PlayArea::TimeBonus(BonusPraise praise) {
    // This case goes through addScore, which praises only on a multiple of 20 or 15. Otherwise the
    // points are added here directly, so the praise comes each time and is not played twice.
    if (praise == BonusPraise::MultipleOf20Or15) {
        addScore(timeBonusPoints(secondsLeft));
        return;
    }
    score += timeBonusPoints(secondsLeft);
    showScore();
    Appreciation_Sound();
}

void PlayArea::Level_Complete_Sound() {
    // The mask gives 0 to 7 and so relies on the sports list having exactly eight lines; the other
    // list takes its size from the array.
    if (values().sportsLevelCompleteLines)
        playEffect(kSportsLevelCompleteLines[engine::randomDraw() & 7u]);
    else
        playEffect(kLevelCompleteLines[engine::randomDraw() % kLevelCompleteLines.size()]);
}

// --- Pop-up and in-play buttons -----------------------------------------------------

void PlayArea::PopUp_LevelAction() {
    playEffect(kClickSound);
    if (popUpLevelItem) popUpLevelItem->runAction(TapBounce());
    replaceRunningScene(GP_Map::scene(), "GP_Map");
}

void PlayArea::PopUp_ReplayAction() {
    playEffect(kClickSound);
    if (popUpReplayItem) popUpReplayItem->runAction(TapBounce());
    // The world stays, so the replay is the same level.
    replaceRunningScene(newGameScene(gameKind()), values().className);
}

void PlayArea::PopUp_SoundAction() {
    if (values().popUpSoundClick) playEffect(kClickSound);
    if (popUpSoundItem) popUpSoundItem->runAction(TapBounce());
    // Sound_Check is global and also used by the panel's SoundAction, so either button sees what
    // the other has set. Music is paused, whereas effects are muted through their volume, after
    // the click has been started.
    engine::AudioEngine& audio = engine::audioEngine();
    if (Sound_Check != 0) {
        if (popUpSoundItem) popUpSoundItem->setNormalImage("PopUp_SoundOff.png");
        audio.pauseBackgroundMusic();
        audio.setEffectsVolume(0.0f);
        Sound_Check = 0;
    } else {
        if (popUpSoundItem) popUpSoundItem->setNormalImage("PopUp_SoundOn.png");
        audio.resumeBackgroundMusic();
        audio.setEffectsVolume(1.0f);
        audio.setBackgroundMusicVolume(0.2f);
        Sound_Check = 1;
    }
}

void PlayArea::Level_BackAction() {
    playEffect(kClickSound);
    replaceRunningScene(GP_Map::scene(), "GP_Map");
}

void PlayArea::leaveByInPlayButton(engine::MenuItemImage* item, bool toMap) {
    // The touch and back key states are remembered rather than assumed on, because the button can
    // be pressed during the countdown or over the result, when either may be off.
    const bool touchWasOn = isTouchEnabled();
    const bool backKeyWasOn = isKeypadEnabled();
    // Switched off first so that a second tap cannot start another scene change while this one is
    // under way.
    if (item) item->setEnabled(false);
    stopAllEffects();
    playEffect(kClickSound);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    const FrameValues& v = values();
    const bool left = toMap ? replaceRunningScene(GP_Map::scene(), "GP_Map")
                            : replaceRunningScene(newGameScene(v.next), frameValues(v.next).className);
    if (left) return;
    // No scene to go to: the child stays here with everything as it was.
    if (item) item->setEnabled(true);
    setTouchEnabled(touchWasOn);
    setKeypadEnabled(backKeyWasOn);
}

void PlayArea::method_level() {
    leaveByInPlayButton(levelItem, true);
}

void PlayArea::method_next() {
    if (!values().hasNext) return;
    leaveByInPlayButton(nextItem, false);
}

// --- Settings panel ------------------------------------------------------------------

void PlayArea::SettingAction() {
    const PanelValues& panel = values().panel;
    const bool withHome = panel.homeInFan;
    playEffect(kClickSound);
    if (gearItem)
        gearItem->runAction(engine::Sequence::create({
            engine::ScaleTo::create(kGearPressSeconds, kGearPressScale),
            engine::ScaleTo::create(kGearPressSeconds, 1.0f),
        }));
    stopActions(panelSoundItem);
    stopActions(panelLevelItem);
    if (withHome) stopActions(panelHomeItem);
    stopActions(panelSoundMenu);
    stopActions(panelLevelMenu);
    if (withHome) stopActions(panelHomeMenu);
    // The gear takes no touches while the fan moves. SettingEnable or SettingDisable, scheduled
    // below, gives it back after 1.3 s, so a press cannot reverse the fan halfway.
    setMenuTouch(gearMenu, false);

    if (!panelOpen) {
        runTurn(gearItem, 0.0f, kFanOpenRotation);
        runTurn(panelSoundItem, kSoundTurnDelay, kFanOpenRotation);
        runTurn(panelLevelItem, kLevelTurnDelay, kFanOpenRotation);
        if (withHome) runTurn(panelHomeItem, kHomeTurnDelay, kFanOpenRotation);
        runFanOpen(panelSoundMenu, kSoundMoveDelay, panel.soundOpenPoint);
        runFanOpen(panelLevelMenu, kLevelMoveDelay, panel.levelOpenPoint);
        if (withHome) runFanOpen(panelHomeMenu, kHomeMoveDelay, panel.homeOpenPoint);
        unschedule(&PlayArea::SettingEnable);
        scheduleOnce(&PlayArea::SettingEnable, kFanSettleSeconds);
        // Changes at the press, not when the fan has settled, so SettingShow already treats the
        // panel as open while it is still moving.
        panelOpen = true;
    } else {
        runTurn(gearItem, 0.0f, kFanClosedRotation);
        runTurn(panelSoundItem, kSoundTurnDelay, kFanClosedRotation);
        runTurn(panelLevelItem, kLevelTurnDelay, kFanClosedRotation);
        if (withHome) runTurn(panelHomeItem, kHomeTurnDelay, kFanClosedRotation);
        runFanClose(panelSoundMenu, kSoundMoveDelay, panel.restPoint);
        runFanClose(panelLevelMenu, kLevelMoveDelay, panel.restPoint);
        if (withHome) runFanClose(panelHomeMenu, kHomeMoveDelay, panel.restPoint);
        // When closing, the buttons stop taking touches at once, while they are still visible.
        // When opening, they start only after the fan has settled.
        setMenuTouch(panelSoundMenu, false);
        setMenuTouch(panelLevelMenu, false);
        if (withHome) setMenuTouch(panelHomeMenu, false);
        unschedule(&PlayArea::SettingDisable);
        scheduleOnce(&PlayArea::SettingDisable, kFanSettleSeconds);
        panelOpen = false;
    }
}

void PlayArea::SettingEnable() {
    const bool withHome = values().panel.homeInFan;
    setMenuTouch(gearMenu, true);
    setMenuTouch(panelSoundMenu, true);
    setMenuTouch(panelLevelMenu, true);
    if (withHome) setMenuTouch(panelHomeMenu, true);
}

void PlayArea::SettingDisable() {
    const bool withHome = values().panel.homeInFan;
    // The gear stays usable here because it is the way to open the panel again. Code that wants
    // the whole panel dead has to switch the gear off after this call.
    setMenuTouch(gearMenu, true);
    setMenuTouch(panelSoundMenu, false);
    setMenuTouch(panelLevelMenu, false);
    if (withHome) setMenuTouch(panelHomeMenu, false);
}

void PlayArea::SoundAction() {
    playEffect(kClickSound);
    if (panelSoundItem) panelSoundItem->runAction(SquashStretch());
    engine::AudioEngine& audio = engine::audioEngine();
    if (Sound_Check == 0) {
        if (panelSoundItem) panelSoundItem->setNormalImage("Menu_SoundOn.png");
        audio.resumeBackgroundMusic();
        audio.setEffectsVolume(1.0f);
        Sound_Check = 1;
    } else {
        if (panelSoundItem) panelSoundItem->setNormalImage("Menu_SoundOff.png");
        audio.pauseBackgroundMusic();
        audio.setEffectsVolume(0.0f);
        Sound_Check = 0;
    }
}

void PlayArea::HomeAction() {
    playEffect(kClickSound);
    if (panelHomeItem) panelHomeItem->runAction(SquashStretch());
    setMenuTouch(panelHomeMenu, false);
    setTouchEnabled(false);
    replaceRunningScene(HelloWorld::scene(), "HelloWorld");
}

void PlayArea::BackAction() {
    playEffect(kClickSound);
    if (panelLevelItem) panelLevelItem->runAction(SquashStretch());
    setTouchEnabled(false);
    replaceRunningScene(GP_Map::scene(), "GP_Map");
}

void PlayArea::SettingShow() {
    const FrameValues& v = values();
    if (v.nav == NavKind::LevelAndNext) {
        if (levelMenu) levelMenu->setPosition(v.levelButtonPoint);
        if (nextMenu) nextMenu->setPosition(v.nextButtonPoint);
    }
    if (gearMenu) gearMenu->setVisible(true);
    // SettingHide leaves panelOpen unchanged, so the fan's buttons come back only if the fan was
    // open; in a closed fan they stay hidden at the rest point.
    if (panelOpen) {
        if (panelSoundMenu) panelSoundMenu->setVisible(true);
        if (panelLevelMenu) panelLevelMenu->setVisible(true);
        if (v.panel.homeInFan && panelHomeMenu) panelHomeMenu->setVisible(true);
    }
}

void PlayArea::SettingHide() {
    const FrameValues& v = values();
    if (gearMenu) gearMenu->setVisible(false);
    if (panelSoundMenu) panelSoundMenu->setVisible(false);
    if (panelLevelMenu) panelLevelMenu->setVisible(false);
    if (v.panel.homeInFan && panelHomeMenu) panelHomeMenu->setVisible(false);
    if (v.nav == NavKind::LevelAndNext) {
        // The level and next buttons are moved out of reach instead of being hidden, and
        // SettingShow puts them back at the row's points. DressUp's single level button is left in
        // place.
        if (levelMenu) levelMenu->setPosition(DesignSpace::unreachablePoint);
        if (nextMenu) nextMenu->setPosition(DesignSpace::unreachablePoint);
    }
}

// --- Build blocks ---------------------------------------------------------------------

void PlayArea::tellPlatformSceneOpens() {
    demoClass::YulPromotion_ShowHomeScreenPopup(false);
    demoClass::YulPromotion_HideMoreButton();
}

void PlayArea::buildHandHint() {
    buildHandHint(values().hint.point);
}

// The point replaces only the hand's own place; z, rotation, motion and motionPoint still come
// from the row. Without a built hint, handHint is left untouched.
void PlayArea::buildHandHint(Point point) {
    const HandHintBuild& hint = values().hint;
    if (!hint.built) return;
    const bool parkedFirst = hint.motion == HintBuildMotion::DragDemoDelayLeadIn;
    handHint = HandHint::create(this, parkedFirst ? DesignSpace::parkingPoint : point, hint.z, hint.rotationDegrees,
                                hint.visible);
    if (parkedFirst) handHint->setPosition(point);
    switch (hint.motion) {
    case HintBuildMotion::None:
        break;
    case HintBuildMotion::BigJumpShownAfterDelay:
        HandHint::HintJumpLoop(handHint, 1.0f, 100.0f, HandHint::JumpEase::BaseBounce);
        // Has to follow HintJumpLoop, which stops all actions of the hand before it starts its
        // own. Run earlier, this delayed show would be cancelled.
        handHint->runAction(engine::Sequence::create({engine::DelayTime::create(2.0f), engine::Show::create()}));
        break;
    case HintBuildMotion::DragDemoDelayLeadIn:
        HandHint::HintDragDemo(handHint, point, hint.motionPoint, point, HandHint::LeadIn::DelayPointNine);
        break;
    case HintBuildMotion::WiggleBeside:
        HandHint::HintWiggle(handHint, hint.motionPoint, point);
        break;
    case HintBuildMotion::SmallJump:
        HandHint::HintJumpLoop(handHint, 1.0f, 20.0f, HandHint::JumpEase::None);
        break;
    }
}

void PlayArea::finishBuild() {
    // The pop-up is built before showSoundStates, which sets the look of the pop-up's sound
    // button. The level and next buttons come last.
    buildTouchRipple(this);
    buildResultPopUp(*this);
    showSoundStates();
    armBackKey();
    buildInPlayButtons();
}

void PlayArea::showSoundStates() {
    if (values().panel.built) showPanelSoundState();
    showPopUpSoundState();
}

void PlayArea::armBackKey() {
    if (values().backKeyOffAtBuild) setKeypadEnabled(false);
    // Scheduled for every class, whatever the row says about switching the key off first, so the
    // back key works from one second after the build.
    scheduleOnce(&PlayArea::setkey_back_enable, kBackKeyDelaySeconds);
}

void PlayArea::buildInPlayButtons() {
    // The sports are left out because their back button is made earlier, as part of their display
    // block.
    if (values().nav != NavKind::SportsBack) buildLevelAndNextButtons(*this);
}
