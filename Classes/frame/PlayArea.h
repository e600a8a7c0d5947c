#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "frame/FrameTables.h"
#include "frame/InPlayButtons.h"
#include "frame/ResultPopUp.h"
#include "frame/RoundHud.h"
#include "frame/SettingsPanel.h"
#include "frame/TouchRipple.h"

#include <array>
#include <string>

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

// A time bonus by the seconds left: points[0] with more than
// moreThanSeconds[0] left, points[1] with more than moreThanSeconds[1], else
// points[2].
struct TimeBonusRule {
    std::array<int, 2> moreThanSeconds;
    std::array<int, 3> points;
};
// The bonus of a finished step (TimeBonus).
inline constexpr TimeBonusRule kStepTimeBonus{{60, 40}, {50, 30, 10}};
// The eating race's points for each fruit the child's girl eats.
inline constexpr TimeBonusRule kRaceFruitTimeBonus{{50, 30}, {30, 20, 10}};

// The round frame shared by the eleven mini-game layers: the creation road,
// the back key, the touch ripple, the 3-2-1-Go countdown, the round clock and
// the early finish, the result with stars and stored progress, the praise
// lines, the result pop-up, the in-play buttons and the settings panel.
//
// A game class derives from it, names its row of the frame table
// (gameKind()), builds its scene in BuildScene with the frame's build blocks,
// starts play in PlayAction and fills the hooks for what it does on its own at
// Go, at a tick, at time-up and at game over. Every member starts at 0; the
// scene build sets them. Nodes are plain pointers to children of the layer.
//
// Everything runs on the engine's thread as engine callbacks. Leaving the
// scene by any road cleans it up, so a pending countdown step, tick or result
// never fires and a round left before GameOverAction stores nothing.
class PlayArea : public engine::Layer,
                 public TouchRipple,
                 public RoundHud,
                 public InPlayButtons,
                 public ResultPopUp,
                 public SettingsPanel {
public:
    // The class's row of the frame table.
    virtual GameKind gameKind() const = 0;
    const FrameValues& values() const { return frameValues(gameKind()); }
    // The class's own name ("Germs_PlayArea"): the dump and the `scene` event.
    std::string typeName() const override;

    // The engine layer's init, the analytics screen view
    // ("Grubblestomps_" + class name), BuildScene, then the end every build
    // shares (finishBuild). False, with nothing sent or built, when the
    // layer's own init fails.
    bool init() override;

    // The level this round is played and stored at (the world's, for the
    // games that are not sports).
    int roundLevel() const;
    // The world (1-4) of this round, as every per-world table of a game reads
    // it: Char_Selection_Global, or world 1 (with a log line) when it holds
    // anything else, the same world roundLevel() plays.
    int world() const;
    // True once GameOverAction has run in this scene: the result pop-up is
    // up and a game must start no new play (a wish, an expression, scoring).
    bool isGameOverDone() const { return gameOverDone; }

    // Wraps a new layer in a new scene; null (with a log line) when the layer
    // could not be created. Each class's scene() goes through it.
    static engine::Scene* sceneWithLayer(PlayArea* layer, const char* className);
    // Replaces the running scene by `scene` at once; a null scene is logged
    // and the running scene stays. False when nothing was replaced.
    static bool replaceRunningScene(engine::Scene* scene, const char* what);

    // --- Operations the frame gives the games and the engine calls ---------
    // Back key: stops every sound effect and opens the level map.
    void keyBackClicked() override;
    // A one-shot schedule 1.0 s after the build: turns the back key on.
    void setkey_back_enable();

    // The touch ripple at `point` (every touch-began handler calls it once).
    void UserTouchAction(engine::Point point);
    // One countdown step: digits 3, 2, 1, then Go (the class's Go step).
    void Count_Down_Action();
    // One round-clock tick, or time-up when no second is left.
    void TimerClock();
    // The early finish: at most once per scene (sets finishRoundDone).
    void FinishRound();
    // The result: stars, stored progress, the pop-up. At most once per scene.
    void GameOverAction();
    // End of a star's animation: index 0-2 adds that star's particles and
    // sound; 3 checks the stored best score. Called with the index by value.
    void Star_Partical_Show(engine::Node* node, int index);
    void Appreciation_Sound();
    void Level_Complete_Sound();

    // Adds `points` to score, shows it, and plays a praise line when the new
    // score is a multiple of 20 or of 15.
    void addScore(int points);
    // How a time bonus is praised: by addScore's rule, or always.
    enum class BonusPraise { MultipleOf20Or15, Always };
    // The bonus of a finished step (kStepTimeBonus: +50 with more than 60 s
    // left, +30 with more than 40 s, else +10); then the score shows and the
    // praise follows.
    void TimeBonus(BonusPraise praise = BonusPraise::MultipleOf20Or15);
    static int timeBonusPoints(int secondsLeft, const TimeBonusRule& rule = kStepTimeBonus);

    // Pop-up buttons.
    void PopUp_LevelAction();
    void PopUp_ReplayAction();
    void PopUp_SoundAction();
    // In-play buttons: the sports' back button, the others' level and next.
    void Level_BackAction();
    void method_level();
    void method_next();

    // Settings panel (its gear is never reached; SettingDisable runs at the
    // end of every round).
    void SettingAction();
    void SettingEnable();
    void SettingDisable();
    void SoundAction();
    void HomeAction();
    void BackAction();
    void SettingShow();
    void SettingHide();

    // The touch handlers store the first touch's point in touchPoint; the
    // base's began also plays the ripple. Game classes override them.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // Outside the sports, a cancelled touch (the phone took it away: a call,
    // a system gesture) is an ended one, so a held tool is let go and its
    // looped sound stops; it goes to the game's own touchesEnded. The sports
    // ignore it, as they have no touch end rules that hold anything.
    void touchesCancelled(const engine::TouchSet& touches) override;

    // --- Members the games read and write ------------------------------------
    // Metric needed for 1, 2 and 3 stars.
    std::array<int, 3> starThresholds{};
    // The last touch point, GL coordinates.
    engine::Point touchPoint;
    engine::Size screenSize;
    // The guiding hand of the games that have one (null in Germs and DressUp).
    engine::Sprite* handHint = nullptr;
    // 1 once FinishRound has run in this scene. Only FinishRound sets it.
    unsigned char finishRoundDone = 0;

protected:
    // Stores the first touch's GL point in touchPoint (and, in the games that
    // are not sports, drops the textures no node uses).
    void storeTouchPoint(const engine::TouchSet& touches);
    // Builds the game's own scene; returns true. The frame's init then ends
    // every build the same way (finishBuild).
    virtual bool BuildScene() { return true; }
    // Starts play at Go (DressUp: from its init).
    virtual void PlayAction() = 0;

    // --- Hooks for a game's own steps (empty unless the game fills them) ------
    // Go step, after PlayAction and before the Go voice.
    virtual void onGoAfterPlayAction() {}
    // Tick steps: before "Clock_Tick.m4a", after it (both see secondsLeft
    // before the count-down), and last in the tick.
    virtual void onTickBeforeClockSound() {}
    virtual void onTickAfterClockSound() {}
    virtual void onTickEnd() {}
    // A time-up besides the clock (EatingCompition's full bars).
    virtual bool roundGoalReached() const { return false; }
    // Time-up: the game's first steps (after the frame's settings steps) and
    // its stops right after TimerClock is unscheduled (the sports' throws).
    virtual void onTimeUpFirstSteps() {}
    virtual void onTimeUpStops() {}
    // Time-up has just turned touch off, and no touch end will come for a
    // finger still down: what it holds is let go as its lift lets it go (the
    // tool goes home, its particles and looped sounds stop). Runs before the
    // time-up voice.
    virtual void releaseHeldAtTouchOff() {}
    // GameOverAction: the game's first step, and its stops after the effects
    // are stopped (the girl's random expression, the food shelves).
    virtual void onGameOverFirstStep() {}
    virtual void onGameOverStops() {}
    // The task flags of Germs, Iron, Sewing and Washing all set.
    virtual bool allTasksDone() const { return false; }
    // EatingCompition's fill bars.
    virtual int raceChildBar() const { return 0; }
    virtual int raceGirlBar() const { return 0; }

    // --- Build blocks of the scene builds, in build order ---------------------
    // The engine layer's init and the screen view; false when the init fails.
    bool initLayerAndScreenView();
    // The home-screen pop-up may not show; the promotion button hides.
    void tellPlatformSceneOpens();
    // The starter the build arms itself (Washing, Germs, Iron, Sewing).
    void armCountdownStarter();
    // The hand as the class builds it, at `point` (the table's unless given).
    void buildHandHint();
    void buildHandHint(engine::Point point);
    // Starts the ring over the round's length and TimerClock every 1.0 s.
    void startRoundClock();
    // Schedules Count_Down_Action every 1.0 s (the starters of the games).
    void startCountdown();

    // 1 once GameOverAction has run.
    bool gameOverDone = false;

private:
    // The end of every build, after the game's BuildScene: the touch ripple,
    // the result pop-up, the sound items' images, the back key's arm and the
    // in-play buttons.
    void finishBuild();
    // The sound items' images from Sound_Check: the panel's, then the pop-up's.
    void showSoundStates();
    // Back key off (as the class's build does) and setkey_back_enable in 1.0 s.
    void armBackKey();
    // The class's in-play buttons (not the sports': theirs come before the HUD).
    void buildInPlayButtons();
    void runGoStep();
    void runDigitStep(int value);
    void runTimeUp();
    void runTick();
    // Round result, as GameOverAction decides it.
    int earnedStars() const;
    bool roundCompleted() const;
    void runStarAnimation(int starIndex);
    // The in-play level (toMap) or next press. Its steps before the scene
    // change are undone when the new scene can't be made.
    void leaveByInPlayButton(engine::MenuItemImage* item, bool toMap);
};
