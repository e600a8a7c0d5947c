/*
 * Builds, at compile time, one row of fixed values for each game and hands the rows out through
 * small lookup functions. The four sports rows are filled straight from a shared template, while
 * the other seven start from common defaults and overwrite what differs. The finished rows sit in
 * one constant table indexed by the game kind, and a compile-time check guards their order. A
 * second set of constants gives the HUD positions, chosen by the layout a row names. Lookups that
 * depend on the world first pass it through the same range check, so a game's level and its star
 * thresholds always refer to the same world.
 */
#include "frame/FrameTables.h"

#include "engine/base/Log.h"

namespace {

using engine::Point;

constexpr Point kCentre{384, 512};
// This is a real corner of the 768 × 1024 design, not an off-screen spot, so the point alone
// cannot say "unused". The flag or enum beside it does, such as hasNext or GoHint::None.
constexpr Point kNowhere{0, 0};

// The values are positional, here and in the rows' panel and hint lists, so they depend on the
// member order of the struct.
constexpr PanelValues kNoPanel{false, kNowhere, 0, 0, kNowhere, kNowhere, kNowhere, false};
constexpr HandHintBuild kNoHint{false, kNowhere, 0, 0, false, HintBuildMotion::None, kNowhere};

// The sports' frame values differ only in name, level, HUD z orders, the
// pop-up sound item's click (not in Tennis) and the hand's point.
constexpr FrameValues sportsRow(GameKind kind, const char* name, int level, HudZOrders z, bool soundClick,
                                Point hintPoint) {
    // Designated initialisers must follow the declaration order of FrameValues. The one level
    // fills all four world slots, so levelFor gives Tennis 9 whichever world is asked for. With
    // hasNext false, next merely holds the game itself.
    return FrameValues{
        .kind = kind,
        .className = name,
        .sports = true,
        .levelByWorld = {level, level, level, level},
        .roundSeconds = 60,
        .clockFontSize = 40,
        .firstScore = 0,
        .thresholdsOddWorlds = {60, 120, 250},
        .thresholdsEvenWorlds = {60, 120, 250},
        .starRule = StarRule::Score,
        .layout = HudLayout::TopBar,
        .hudZ = z,
        .countdownPoint = kCentre,
        .starter = CountdownStarter::StarterBallTap,
        .starterDelaySeconds = 0,
        .touchAtBuild = true,
        .backKeyOffAtBuild = kind != GameKind::BasketBall,
        .countdownStopsEffects = false,
        .goHint = GoHint::None,
        .goHintPoint = kNowhere,
        .touchOnAtGo = false,
        .whistleAtGo = true,
        .timeUpDisablesSettings = false,
        .timeUpTouchOffEarly = false,
        .finishTouchOff = false,
        .finishVoice = nullptr,
        .praiseLineCount = 14,
        .sportsLevelCompleteLines = true,
        .popUpSoundClick = soundClick,
        .nav = NavKind::SportsBack,
        .levelButtonPoint = {120, 865},
        .nextButtonPoint = kNowhere,
        .hasNext = false,
        .next = kind,
        .panel = kNoPanel,
        .hint = {true, hintPoint, 60, -50, false, HintBuildMotion::BigJumpShownAfterDelay, kNowhere},
    };
}

// Defaults of the seven games that are not sports; each row changes what differs.
constexpr FrameValues otherRow(GameKind kind, const char* name, std::array<int, 4> levels) {
    // A row that keeps hasNext must also set next, because the default points back at the same
    // game. The zero thresholds are placeholders too: each of the seven rows replaces them.
    return FrameValues{
        .kind = kind,
        .className = name,
        .sports = false,
        .levelByWorld = levels,
        .roundSeconds = 60,
        .clockFontSize = 40,
        .firstScore = 0,
        .thresholdsOddWorlds = {0, 0, 0},
        .thresholdsEvenWorlds = {0, 0, 0},
        .starRule = StarRule::Score,
        .layout = HudLayout::TopBar,
        .hudZ = {10, 10, 10, 100},
        .countdownPoint = kCentre,
        .starter = CountdownStarter::None,
        .starterDelaySeconds = 0,
        .touchAtBuild = false,
        .backKeyOffAtBuild = true,
        .countdownStopsEffects = false,
        .goHint = GoHint::None,
        .goHintPoint = kNowhere,
        .touchOnAtGo = false,
        .whistleAtGo = false,
        .timeUpDisablesSettings = true,
        .timeUpTouchOffEarly = false,
        .finishTouchOff = false,
        .finishVoice = nullptr,
        .praiseLineCount = 14,
        .sportsLevelCompleteLines = false,
        .popUpSoundClick = true,
        .nav = NavKind::LevelAndNext,
        .levelButtonPoint = kNowhere,
        .nextButtonPoint = kNowhere,
        .hasNext = true,
        .next = kind,
        .panel = kNoPanel,
        .hint = kNoHint,
    };
}

// The seven rows follow one another through next: Germs, Iron, Sewing, Washing, EatingFood,
// EatingCompition, DressUp, where the chain ends. In each of them the first point of the panel
// repeats levelButtonPoint, so the two are changed together.
constexpr FrameValues germsRow() {
    FrameValues v = otherRow(GameKind::Germs, "Germs_PlayArea", {2, 16, 21, 26});
    v.thresholdsOddWorlds = v.thresholdsEvenWorlds = {90, 100, 130};
    v.starRule = StarRule::ScoreWithGermsTasks;
    v.layout = HudLayout::RightColumnGerms;
    v.starter = CountdownStarter::CallAfterDelay;
    v.starterDelaySeconds = 2.0f;
    v.finishTouchOff = true;
    v.levelButtonPoint = {120, 850};
    v.nextButtonPoint = {120, 750};
    v.next = GameKind::Iron;
    v.panel = {true, {120, 850}, 8, 10, {120, 550}, {120, 650}, {120, 750}, true};
    return v;
}

// The HUD takes the left column here, so the buttons and panel stand on the right at x 650; the
// Iron row does the same. The starter delay keeps its default of 0, since the countdown is
// scheduled at build.
constexpr FrameValues washingRow() {
    FrameValues v = otherRow(GameKind::Washing, "Washing_PlayArea", {3, 11, 23, 29});
    v.roundSeconds = 120;
    v.clockFontSize = 35;
    v.firstScore = 200;
    v.thresholdsOddWorlds = v.thresholdsEvenWorlds = {10, 40, 80};
    v.starRule = StarRule::SecondsOrTasks;
    v.layout = HudLayout::LeftColumnWashing;
    v.starter = CountdownStarter::ScheduleAtBuild;
    v.goHint = GoHint::WashingWiggle;
    v.goHintPoint = {584, 350};
    v.touchOnAtGo = true;
    v.levelButtonPoint = {650, 850};
    v.nextButtonPoint = {650, 750};
    v.next = GameKind::EatingFood;
    v.panel = {true, {650, 850}, 30, 35, {650, 550}, {650, 650}, {650, 750}, true};
    v.hint = {true, {605, 150}, 40, 0, false, HintBuildMotion::None, kNowhere};
    return v;
}

// This is the one row with a finishVoice; the others leave it null, so code that plays it has to
// allow for that.
constexpr FrameValues sewingRow() {
    FrameValues v = otherRow(GameKind::Sewing, "Sewing_PlayArea", {4, 13, 18, 30});
    v.roundSeconds = 90;
    v.clockFontSize = 35;
    v.thresholdsOddWorlds = v.thresholdsEvenWorlds = {10, 30, 60};
    v.starRule = StarRule::SecondsOrTasks;
    v.layout = HudLayout::TopBar;
    v.starter = CountdownStarter::CallAfterDelay;
    v.starterDelaySeconds = 3.0f;
    v.touchOnAtGo = true;
    v.finishVoice = "Wow_Its_Looking_Great.m4a";
    v.levelButtonPoint = {120, 850};
    v.nextButtonPoint = {120, 750};
    v.next = GameKind::Washing;
    v.panel = {true, {120, 850}, 8, 10, {120, 550}, {120, 650}, {120, 750}, true};
    // The point is 50 above the first torn-spot marker; the class passes it.
    v.hint = {true, kNowhere, 20, -50, false, HintBuildMotion::SmallJump, kNowhere};
    return v;
}

// Shares its star rule and its 10, 30, 60 thresholds with Sewing, but over a round of 120 seconds
// instead of 90.
constexpr FrameValues ironRow() {
    FrameValues v = otherRow(GameKind::Iron, "Iron_PlayArea", {5, 10, 24, 27});
    v.roundSeconds = 120;
    v.clockFontSize = 35;
    v.thresholdsOddWorlds = v.thresholdsEvenWorlds = {10, 30, 60};
    v.starRule = StarRule::SecondsOrTasks;
    v.layout = HudLayout::LeftColumnIron;
    v.starter = CountdownStarter::CallAfterDelay;
    v.starterDelaySeconds = 2.0f;
    v.goHint = GoHint::IronDragDemo;
    v.goHintPoint = {425, 465};
    v.touchOnAtGo = true;
    v.levelButtonPoint = {650, 850};
    v.nextButtonPoint = {650, 750};
    v.next = GameKind::Sewing;
    v.panel = {true, {650, 850}, 30, 35, {650, 550}, {650, 650}, {650, 750}, true};
    v.hint = {true, {170, 125}, 40, 0, false, HintBuildMotion::None, kNowhere};
    return v;
}

// Touch is on from the build because the child must feed the tutorial food before the countdown
// can start. At 10 points a meal, the thresholds 50, 100 and 150 stand for 5, 10 and 15 meals. The
// panel runs sideways along y 875 in steps of 105, from x 320 to 635, above the lowered HUD
// column.
constexpr FrameValues eatingFoodRow() {
    FrameValues v = otherRow(GameKind::EatingFood, "EatingFood_PlayArea", {6, 14, 19, 32});
    v.thresholdsOddWorlds = v.thresholdsEvenWorlds = {50, 100, 150};
    v.layout = HudLayout::RightColumnEatingFood;
    v.starter = CountdownStarter::TutorialFood;
    v.touchAtBuild = true;
    v.countdownStopsEffects = true;
    v.praiseLineCount = 17;
    v.levelButtonPoint = {635, 875};
    v.nextButtonPoint = {635, 775};
    v.next = GameKind::EatingCompition;
    v.panel = {true, {635, 875}, 8, 10, {320, 875}, {425, 875}, {530, 875}, true};
    v.hint = {true, {225, 300}, 40, 45, true, HintBuildMotion::WiggleBeside, {195, 300}};
    return v;
}

// The thresholds 40, 65 and 90 are read under ChildBarLead, so they are not score points as in the
// rows with StarRule::Score. The closing false of the panel goes with its last point being left at
// kNowhere.
constexpr FrameValues eatingCompitionRow() {
    FrameValues v = otherRow(GameKind::EatingCompition, "EatingCompition_PlayArea", {7, 15, 20, 28});
    v.thresholdsOddWorlds = v.thresholdsEvenWorlds = {40, 65, 90};
    v.starRule = StarRule::ChildBarLead;
    v.layout = HudLayout::TopBar;
    v.starter = CountdownStarter::TutorialFruit;
    v.touchAtBuild = true;
    v.touchOnAtGo = true;
    v.timeUpTouchOffEarly = true;
    v.levelButtonPoint = {120, 850};
    v.nextButtonPoint = {120, 750};
    v.next = GameKind::DressUp;
    v.panel = {true, {120, 850}, 8, 10, {240, 850}, {120, 750}, kNowhere, false};
    v.hint = {true, {650, 300}, 60, 0, true, HintBuildMotion::DragDemoDelayLeadIn, {384, 115}};
    return v;
}

// The one row whose thresholds differ between odd and even worlds. The countdown point lies far
// outside the design area, so nothing placed there is seen. Clearing hasNext makes the inherited
// next and nextButtonPoint irrelevant.
constexpr FrameValues dressUpRow() {
    FrameValues v = otherRow(GameKind::DressUp, "DressUp_PlayArea", {8, 12, 22, 31});
    v.roundSeconds = 30;
    v.thresholdsOddWorlds = {100, 200, 300};
    v.thresholdsEvenWorlds = {150, 275, 375};
    v.layout = HudLayout::TopBar;
    v.countdownPoint = {50000, 50000};
    v.starter = CountdownStarter::None;
    v.touchAtBuild = true;
    v.backKeyOffAtBuild = false;
    v.nav = NavKind::LevelOnly;
    v.levelButtonPoint = {170, 850};
    v.hasNext = false;
    v.panel = {true, {170, 850}, 8, 10, {290, 850}, {170, 650}, {170, 750}, true};
    return v;
}

// In GameKind order.
constexpr std::array<FrameValues, kGameKindCount> kRows = {
    sportsRow(GameKind::Rugby, "Rugby_PlayArea", 1, {0, 10, 10, 100}, true, {630, 550}),
    sportsRow(GameKind::Tennis, "Tennis_PlayArea", 9, {0, 0, 0, 100}, false, {384, 550}),
    sportsRow(GameKind::FootBall, "FootBall_PlayArea", 17, {0, 10, 10, 100}, true, {630, 550}),
    sportsRow(GameKind::BasketBall, "BasketBall_PlayArea", 25, {10, 0, 10, 100}, true, {630, 550}),
    germsRow(),
    washingRow(),
    sewingRow(),
    ironRow(),
    eatingFoodRow(),
    eatingCompitionRow(),
    dressUpRow(),
};

// frameValues uses the kind directly as an index, so a swapped or dropped row would give a game
// another game's values. The check turns that into a build error.
static_assert(
    [] {
        // For example, Germs must have the value 4 and stand fifth; with Washing in that place, 5
        // != 4 ends the check with false.
        for (std::size_t i = 0; i < kRows.size(); ++i)
            if (static_cast<std::size_t>(kRows[i].kind) != i) return false;
        return true;
    }(),
    "frame rows must be in GameKind order");

// Inside each layout the points keep fixed offsets: the y values 840, 860 and 825 are a base, +20
// and -15, and 825, 827, 822.5 and 825 follow a second base. A group has to be moved as a whole.
constexpr HudPoints kTopBar{false,      {720, 895}, kNowhere,   {475, 840},    {475, 860},
                            {475, 825}, {630, 825}, {630, 827}, {635, 822.5f}, {630, 825}};
// The Germs column lowered by 55 throughout, for example 850 to 795 and 615 to 560.
constexpr HudPoints kRightColumnEatingFood{true,       {720, 795}, {720, 615}, {630, 560},    {630, 580},
                                           {630, 545}, {630, 725}, {630, 727}, {635, 722.5f}, {630, 725}};
constexpr HudPoints kRightColumnGerms{true,       {720, 850}, {720, 670}, {630, 615},    {630, 635},
                                      {630, 600}, {630, 780}, {630, 782}, {635, 777.5f}, {630, 780}};
constexpr HudPoints kLeftColumnIron{true,       {50, 895},  {50, 720},  {140, 665},    {140, 685},
                                    {140, 650}, {135, 825}, {135, 827}, {140, 822.5f}, {135, 825}};
// Differs from the Iron column only in the x of the first two points, 0 instead of 50.
constexpr HudPoints kLeftColumnWashing{true,       {0, 895},   {0, 720},   {140, 665},    {140, 685},
                                       {140, 650}, {135, 825}, {135, 827}, {140, 822.5f}, {135, 825}};

} // namespace

// Worlds count from 1. Anything outside 1-4, such as 0 or 5, is logged and played as world 1,
// which keeps the array index in levelFor within range.
int playedWorld(int world) {
    if (world < 1 || world > 4) {
        engine::log("World %d is outside 1-4; playing world 1", world);
        return 1;
    }
    return world;
}

// The index is not checked, so kind must be one of the table's games. The reference points into
// constant static data and stays valid for the whole run.
const FrameValues& frameValues(GameKind kind) {
    return kRows[static_cast<std::size_t>(kind)];
}

const std::array<FrameValues, kGameKindCount>& allFrameValues() {
    return kRows;
}

const HudPoints& hudPoints(HudLayout layout) {
    switch (layout) {
    case HudLayout::TopBar:
        return kTopBar;
    case HudLayout::RightColumnEatingFood:
        return kRightColumnEatingFood;
    case HudLayout::RightColumnGerms:
        return kRightColumnGerms;
    case HudLayout::LeftColumnIron:
        return kLeftColumnIron;
    case HudLayout::LeftColumnWashing:
        return kLeftColumnWashing;
    }
    // Reached only by a value without a case above. A new layout needs its own case, or it
    // silently gets the top bar.
    return kTopBar;
}

// World 2 of Germs reads slot 1 and gives level 16; world 7 falls back to world 1 and gives level
// 2.
int levelFor(GameKind kind, int world) {
    return frameValues(kind).levelByWorld[static_cast<std::size_t>(playedWorld(world) - 1)];
}

// Only the parity of the checked world counts: DressUp in world 4 gets 150, 275, 375, and in world
// 3 gets 100, 200, 300.
std::array<int, 3> starThresholdsFor(GameKind kind, int world) {
    const FrameValues& v = frameValues(kind);
    return playedWorld(world) % 2 == 1 ? v.thresholdsOddWorlds : v.thresholdsEvenWorlds;
}
