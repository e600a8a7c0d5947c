#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <cstddef>

// The per-game values of the round frame: one row per mini-game class. The
// frame's operations exist once, on PlayArea, and read the row of the class
// they run for; what a game does on its own at Go, at a tick, at time-up or
// at game over is a hook the game class fills (see PlayArea.h).

enum class GameKind {
    Rugby,
    Tennis,
    FootBall,
    BasketBall,
    Germs,
    Washing,
    Sewing,
    Iron,
    EatingFood,
    EatingCompition,
    DressUp,
};
inline constexpr std::size_t kGameKindCount = 11;

// Which five point sets the RoundHud is placed by.
enum class HudLayout {
    TopBar,
    RightColumnEatingFood,
    RightColumnGerms,
    LeftColumnIron,
    LeftColumnWashing,
};

// Positions of the RoundHud's elements (design points). The top bar has one
// hook line, anchored at the middle of its right edge; the columns have two,
// centred on their points.
struct HudPoints {
    bool twoHookLines;
    engine::Point hookLine;
    engine::Point hookLine2;
    engine::Point scoreBoard;
    engine::Point scoreTitle;
    engine::Point scoreLabel;
    engine::Point timerWood;
    engine::Point timerLabelBack;
    engine::Point clockLabel;
    engine::Point timerBar;
};

// z orders of the RoundHud's elements in one class.
struct HudZOrders {
    int hookLines;
    int timerLabelBack;
    // scoreBoard, scoreTitle, scoreLabel, timerWood, clockLabel, timerBar.
    int board;
    int countdownSprite;
};

// What first runs Count_Down_Action.
enum class CountdownStarter {
    StarterBallTap,  // sports: the first tap on the StarterBall schedules it every 1.0 s
    TutorialFood,    // EatingFood: the first Think_Fruit_Generate schedules it every 1.0 s
    TutorialFruit,   // EatingCompition: the first fruit eaten schedules it every 1.0 s
    ScheduleAtBuild, // Washing: the build schedules it every 1.0 s
    CallAfterDelay,  // Germs, Iron, Sewing: delay then a call on the countdown sprite
    None,            // DressUp: its initialisation calls PlayAction itself
};

// The HandHint motion the frame itself starts at Go, at the row's points.
enum class GoHint {
    None,
    IronDragDemo,  // drag demo hint.point -> goHintPoint -> hint.point, lead-in show + 0.5 s
    WashingWiggle, // shown, wiggle at goHintPoint
};

// How GameOverAction turns the round into stars.
enum class StarRule {
    Score,               // star k when score >= Tk; completed when score >= T1
    ScoreWithGermsTasks, // as Score, and every star needs the three task flags
    SecondsOrTasks, // star k when secondsLeft >= Tk; star 1 also with all tasks done; completed when all tasks done
    ChildBarLead,   // star k when childBar >= Tk and childBar > girlBar; completed with star 1, so a tie fails
};

// The in-play navigation buttons a class builds.
enum class NavKind {
    SportsBack,   // "PopUp_Back.png" at (120, 865), z 20
    LevelAndNext, // "Menu_Level.png" and "next.png", z 100
    LevelOnly,    // DressUp: "Menu_Level.png", z 100
};

// The unreachable in-game settings panel (not in the sports games).
struct PanelValues {
    bool built;
    engine::Point restPoint;
    int fanZ;
    int gearZ;
    engine::Point soundOpenPoint;
    engine::Point levelOpenPoint;
    engine::Point homeOpenPoint;
    // EatingCompition builds the home button but never moves or enables it.
    bool homeInFan;
};

// The HandHint motion a scene build starts.
enum class HintBuildMotion {
    None,
    BigJumpShownAfterDelay, // sports: big jump loop, shown by sequence(delay 2.0 s, show)
    DragDemoDelayLeadIn,    // EatingCompition: drag demo with a 0.9 s lead-in delay
    WiggleBeside,           // EatingFood: wiggle between (195, 300) and (225, 300)
    SmallJump,              // Sewing: small jump loop while hidden
};

struct HandHintBuild {
    bool built;
    engine::Point point;
    int z;
    float rotationDegrees;
    bool visible;
    HintBuildMotion motion;
    // The drag demo's target, or the far end of the wiggle (which swings
    // between this point and `point`).
    engine::Point motionPoint;
};

struct FrameValues {
    GameKind kind;
    const char* className;
    bool sports;
    // Level of the round in worlds 1 to 4 (the same four times for a sport).
    std::array<int, 4> levelByWorld;
    int roundSeconds;
    int clockFontSize;
    int firstScore;
    // Thresholds for 1, 2, 3 stars in worlds 1 and 3, and in worlds 2 and 4
    // (they differ only in DressUp).
    std::array<int, 3> thresholdsOddWorlds;
    std::array<int, 3> thresholdsEvenWorlds;
    StarRule starRule;
    HudLayout layout;
    HudZOrders hudZ;
    engine::Point countdownPoint;
    CountdownStarter starter;
    float starterDelaySeconds;
    bool touchAtBuild;
    // Every build but BasketBall's and DressUp's turns the (already off) back key off.
    bool backKeyOffAtBuild;
    // EatingFood stops every effect at each countdown step.
    bool countdownStopsEffects;
    // Go step: the frame's hint motion, the touch switch and the whistle.
    GoHint goHint;
    // Where the Go step's hint goes: the drag demo's target (Iron's board),
    // or the point the wiggle is around (Washing's door).
    engine::Point goHintPoint;
    bool touchOnAtGo;
    bool whistleAtGo;
    // First time-up steps: settings off (every non-sports class) and, in
    // EatingCompition, the layer's touch off early.
    bool timeUpDisablesSettings;
    bool timeUpTouchOffEarly;
    // FinishRound's extra steps.
    bool finishTouchOff;
    const char* finishVoice; // null: none
    // Appreciation_Sound draws from the first praiseLineCount lines.
    int praiseLineCount;
    bool sportsLevelCompleteLines;
    // PopUp_SoundAction plays the click (not in Tennis).
    bool popUpSoundClick;
    NavKind nav;
    engine::Point levelButtonPoint;
    engine::Point nextButtonPoint;
    bool hasNext;
    GameKind next;
    PanelValues panel;
    HandHintBuild hint;
};

// The row of a class.
const FrameValues& frameValues(GameKind kind);
// All rows, in GameKind order.
const std::array<FrameValues, kGameKindCount>& allFrameValues();
const HudPoints& hudPoints(HudLayout layout);

// The world a round plays: `world` when it is 1-4, else world 1 with a log
// line. Every per-world value goes through it.
int playedWorld(int world);
// The level a class plays in world 1-4. A world outside 1-4 is logged and
// read as world 1, so a round always has a level.
int levelFor(GameKind kind, int world);
// The star thresholds of a class in a world (DressUp's depend on it).
std::array<int, 3> starThresholdsFor(GameKind kind, int world);

// Voice lines of Appreciation_Sound (the last three only in EatingFood).
inline constexpr std::array<const char*, 17> kPraiseLines = {
    "Awesome.m4a",     "Clever.m4a",     "Cool.m4a",       "Excelent.m4a", "Nice Doing.m4a",
    "Nice Going.m4a",  "Phenomenal.m4a", "Superb.m4a",     "Sweet.m4a",    "Thats Perfect.m4a",
    "Very Good.m4a",   "Well Done.m4a",  "Wonderfull.m4a", "Wow.m4a",      "Its_So_Refreshing.m4a",
    "I_Feel_Good.m4a", "So_Yummy.m4a",
};
// Level_Complete_Sound of the four sports (draw & 7) and of the seven others (draw % 6).
inline constexpr std::array<const char*, 8> kSportsLevelCompleteLines = {
    "Keep up the good work.m4a", "Outstanding performance.m4a", "What a genius.m4a",    "You are a Champ.m4a",
    "You are a good sport.m4a",  "You are a shinning star.m4a", "you are a winner.m4a", "you are amazing.m4a",
};
inline constexpr std::array<const char*, 6> kLevelCompleteLines = {
    "Keep up the good work.m4a", "Outstanding performance.m4a", "What a genius.m4a",
    "you are a winner.m4a",      "you are amazing.m4a",         "Fantastic Work.m4a",
};
