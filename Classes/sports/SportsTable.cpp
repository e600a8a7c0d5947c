/*
 * Holds the fixed data that makes one shared sports scene behave as BasketBall, FootBall, Rugby or
 * Tennis: scenery, throw, hit and goal-flight values for each sport, plus throw difficulty by
 * world. Small constexpr builders fill the repeated parts of each sport's row, and two lookup
 * functions hand out references to the finished rows. Everything is built at compile time and is
 * never changed, so the references stay valid for the whole run and the lookups need no set-up
 * call. The arrays inside a row have a fixed size, so shorter lists are padded and a separate
 * count gives the used length.
 */
#include "sports/SportsTable.h"

namespace {

using engine::Point;
using Kind = GoalMove::Kind;

constexpr Point kSkyPoint{384, 512};
constexpr Point kCloudPoint{1000, 900};
constexpr Point kBackgroundPoint{384, 512};
// Far outside the 768-wide play area, so a sprite sent here is out of sight. Three of the sports
// use it as the end point of the starter ball.
constexpr Point kParked{10000, 10000};

// Leaving out the span gives 0, which means a fixed x. FootBall and Tennis pass a span so that
// goals don't all end at the same spot.
constexpr GoalMove moveTo(float seconds, Point point, float randomSpanX = 0) {
    return {Kind::MoveTo, seconds, point, randomSpanX};
}
// Takes no time itself; its place in the list decides when the sprite changes layer. The rows that
// use it put it after the first one-second move, so the ball changes depth at the top of its
// flight, before it drops.
constexpr GoalMove kRelayer{Kind::Relayer, 0, {}, 0};
constexpr GoalMove kHide{Kind::Hide, 0, {}, 0};
// Carries no destination, because the start point belongs to the side and not to the sport. The
// rows place it after kHide so that the trip back isn't seen.
constexpr GoalMove kBackToStart{Kind::BackToStart, kBackToStartSeconds, {}, 0};
// Padding with the same content as kHide. It must stay behind the entries counted by
// goalMoveCount, or it would act as a real hide step.
constexpr GoalMove kNoMove{Kind::Hide, 0, {}, 0};

// Padding for unused scenery places. Its role is a real one and its image is null, so only
// sceneryCount keeps it from being taken for a piece; raise the count only when a real piece
// replaces it.
constexpr SceneryPiece kNoPiece{SceneryRole::Sky, nullptr, {}, 0, false};

// Left: the thrower on the right of the screen; its items land over x 0-675.
// Right: the mirrored thrower on the left; its items land over x 100-768.
constexpr SportSideValues leftSide(Point thrower, Point start, int blastZ, float goalScale, float hitSeconds) {
    // The one hitSeconds argument fills two neighbouring durations, so both are equal on every
    // side built here. The closing -1 means that a hit on this side sets no new z.
    return {thrower, false, false, start, blastZ, 0.0f, 675.0f, goalScale, hitSeconds, hitSeconds, -1};
}
// The last two parameters have defaults because only Rugby departs from them, with a hidden
// thrower and a new z at the hit.
constexpr SportSideValues rightSide(Point thrower, Point start, int blastZ, float goalScale, float hitSeconds,
                                    bool hidden = false, int relayerAtHitZ = -1) {
    // The landing range is stored as lowest x and width, not as two ends: 100 plus 668 gives the
    // right edge at 768.
    return {thrower, true, hidden, start, blastZ, 100.0f, 668.0f, goalScale, hitSeconds, hitSeconds, relayerAtHitZ};
}

// The background image appears twice: at z 0 behind the leaves and again at z 2 in front of them.
// The throw lasts 5 x 0.1 = 0.5 seconds and starts and ends on the thrower's resting image. Its %d
// takes the character number, so images 1 and 2 must exist for all four characters. The goal moves
// add up to 1.0 + 0.5 + 4 x 0.25 = 2.5 seconds before the ball hides. Designated initialisers must
// keep the order in which the struct declares its fields.
constexpr SportValues kBasketBall{
    .sport = Sport::BasketBall,
    .className = "BasketBall_PlayArea",
    .scenery = {{
        {SceneryRole::Sky, "BasketBall_Sky_IPad.png", kSkyPoint, 0, false},
        {SceneryRole::Clouds, SportsLayout::kCloudParticles, kCloudPoint, 0, false},
        {SceneryRole::UnheldBackground, "BasketBall_Bg_IPad.png", kBackgroundPoint, 0, false},
        {SceneryRole::Leaves1, "BasketBall_Leaves.png", {750, 975}, 0, false},
        {SceneryRole::Leaves2, "BasketBall_Leaves.png", {10, 975}, 0, true},
        {SceneryRole::Background, "BasketBall_Bg_IPad.png", kBackgroundPoint, 2, false},
        {SceneryRole::NetBack, "BasketBall_Net_Back.png", {390, 680}, 2, false},
        {SceneryRole::NetTop, "BasketBall_Net_Top.png", {390, 680}, 25, false},
    }},
    .sceneryCount = 8,
    .hasThrowerCharacters = true,
    .throwerImage = "BasketBall_Char%d_1.png",
    .throwerZ = 10,
    .throwFrames = {"BasketBall_Char%d_1.png", "BasketBall_Char%d_2.png", "BasketBall_Char%d_2.png",
                    "BasketBall_Char%d_2.png", "BasketBall_Char%d_1.png"},
    .throwFrameSeconds = 0.1f,
    .ballImage = "BasketBall_Ball_Game.png",
    .bombImage = "BasketBall_Bomb.png",
    .slotZByIndex = false,
    .freeSlotsHidden = true,
    .hitImage = "BasketBall_Hand1.png",
    .hitAnchor = {0.4f, 0.65f},
    .hintPoint = {630, 550},
    .starterLanding = {630, 430},
    .machinePump = false,
    .freeNeedsIdle = false,
    .launchSound = nullptr,
    .relayerAtLaunch = true,
    .launchScale = 0.5f,
    .jumpDelaySeconds = 0.1f,
    .resetHides = true,
    .hitSound = "Basketball_Ring.m4a",
    // Up above the ring, down through it, two bounces below it.
    .goalMoves = {moveTo(1.0f, {370, 800}), kRelayer, moveTo(0.5f, {370, 400}), moveTo(0.25f, {370, 550}),
                  moveTo(0.25f, {370, 400}), moveTo(0.25f, {370, 450}), moveTo(0.25f, {370, 400}), kHide, kBackToStart},
    .goalMoveCount = 9,
    .goalHopHeight = 350,
    .relayerInFlightZ = 20, // between the ring's back (z 2) and its front (z 25)
    .starterRelayerZ = 20,
    .starterGoalScale = 0.7f,
    .starterEndPoint = {657, 595},
    .hitSpriteStoppedFirst = true,
    .hitPauseSeconds = 0.2f,
    .hitFrames = {"BasketBall_Hand1.png", "BasketBall_Hand2.png", "BasketBall_Hand1.png", nullptr},
    .hitFrameCount = 3,
    .hitFrameSeconds = 0.05f,
    .catMeows = false,
    .sides = {leftSide({650, 600}, {657, 595}, 0, 0.7f, 0.1f), rightSide({130, 600}, {125, 595}, 10, 0.7f, 0.1f)},
};

// The -1 layers mean the ball keeps its z, so the kRelayer step in the goal moves changes nothing
// here. Both moves carry a span of 250, and the flight takes 1.5 seconds before the hide. The
// sides differ in goal scale, 0.3 on the left and 0.5 on the right. All four hit frames are used,
// 0.4 seconds in total.
constexpr SportValues kFootBall{
    .sport = Sport::FootBall,
    .className = "FootBall_PlayArea",
    .scenery = {{
        {SceneryRole::Sky, "FootBall_Sky_IPad.png", kSkyPoint, 0, false},
        {SceneryRole::Clouds, SportsLayout::kCloudParticles, kCloudPoint, 0, false},
        {SceneryRole::Leaves1, "FootBall_Leaves1.png", {10, 800}, 0, false},
        {SceneryRole::Leaves2, "FootBall_Leaves2.png", {750, 900}, 0, false},
        {SceneryRole::Background, "FootBall_Bg_IPad.png", kBackgroundPoint, 2, false},
        {SceneryRole::Net, "FootBall_Net1.png", {384, 715}, 2, false},
        kNoPiece,
        kNoPiece,
    }},
    .sceneryCount = 6,
    .hasThrowerCharacters = true,
    .throwerImage = "FootBall_Char%d_2.png",
    .throwerZ = 10,
    .throwFrames = {"FootBall_Char%d_2.png", "FootBall_Char%d_1.png", "FootBall_Char%d_3.png", "FootBall_Char%d_4.png",
                    "FootBall_Char%d_2.png"},
    .throwFrameSeconds = 0.1f,
    .ballImage = "FootBall_Ball_Game.png",
    .bombImage = "FootBall_Bomb.png",
    .slotZByIndex = false,
    .freeSlotsHidden = true,
    .hitImage = "FootBall_Leg1.png",
    .hitAnchor = {0.4f, 0.4f},
    .hintPoint = {630, 550},
    .starterLanding = {630, 430},
    .machinePump = false,
    .freeNeedsIdle = false,
    .launchSound = nullptr,
    .relayerAtLaunch = true,
    .launchScale = 0.5f,
    .jumpDelaySeconds = 0.1f,
    .resetHides = true,
    .hitSound = "Football_Kick.m4a",
    // Into the net, somewhere across its width.
    .goalMoves = {moveTo(1.0f, {265, 725}, 250), kRelayer, moveTo(0.5f, {265, 700}, 250), kHide, kBackToStart, kNoMove,
                  kNoMove, kNoMove, kNoMove},
    .goalMoveCount = 5,
    .goalHopHeight = 350,
    .relayerInFlightZ = -1,
    .starterRelayerZ = -1,
    .starterGoalScale = 0.3f,
    .starterEndPoint = kParked,
    .hitSpriteStoppedFirst = true,
    .hitPauseSeconds = 0.2f,
    .hitFrames = {"FootBall_Leg1.png", "FootBall_Leg2.png", "FootBall_Leg3.png", "FootBall_Leg1.png"},
    .hitFrameCount = 4,
    .hitFrameSeconds = 0.1f,
    .catMeows = false,
    .sides = {leftSide({650, 600}, {635, 490}, 10, 0.3f, 0.1f), rightSide({130, 600}, {125, 490}, 10, 0.5f, 0.1f)},
};

// Depth carries the effect: sky, building and cat lie at z 0, the falling ball at 1, and the posts
// and background at 2, so the ball passes in front of the first group and behind the second.
// Moving any of these means checking the others. On the right side a hit first raises the ball to
// z 20, above the throwers at 10, until the relayer step drops it to 1. The fourth hit frame is
// null and stays unused because hitFrameCount is 3.
constexpr SportValues kRugby{
    .sport = Sport::Rugby,
    .className = "Rugby_PlayArea",
    .scenery = {{
        {SceneryRole::Sky, "Rugby_Sky_IPad.png", kSkyPoint, 0, false},
        {SceneryRole::Clouds, SportsLayout::kCloudParticles, kCloudPoint, 0, false},
        {SceneryRole::Building, "Rugby_Bulding.png", {365, 850}, 0, false},
        {SceneryRole::CatFace, "Cat_Face.png", {235, 820}, 0, false},
        {SceneryRole::Leaves1, "Rugby_Leaves1.png", {10, 800}, 0, false},
        {SceneryRole::Leaves2, "Rugby_Leaves2.png", {750, 900}, 0, false},
        {SceneryRole::Background, "Rugby_Bg_IPad.png", kBackgroundPoint, 2, false},
        {SceneryRole::Net, "Rugby_Net.png", {384, 825}, 2, false},
    }},
    .sceneryCount = 8,
    .hasThrowerCharacters = true,
    .throwerImage = "Rugby_Char%d_1.png",
    .throwerZ = 10,
    .throwFrames = {"Rugby_Char%d_1.png", "Rugby_Char%d_2.png", "Rugby_Char%d_2.png", "Rugby_Char%d_2.png",
                    "Rugby_Char%d_1.png"},
    .throwFrameSeconds = 0.1f,
    .ballImage = "Rugby_Ball_Game.png",
    .bombImage = "Rugby_Bomb.png",
    .slotZByIndex = false,
    .freeSlotsHidden = true,
    .hitImage = "Rugby_Hand1.png",
    .hitAnchor = {0.4f, 0.65f},
    .hintPoint = {630, 550},
    .starterLanding = {630, 430},
    .machinePump = false,
    .freeNeedsIdle = false,
    .launchSound = nullptr,
    .relayerAtLaunch = true,
    .launchScale = 0.5f,
    .jumpDelaySeconds = 0.1f,
    .resetHides = true,
    .hitSound = "Rugby_Throw.m4a",
    // Up above the posts, then down behind them.
    .goalMoves = {moveTo(1.0f, {370, 880}), kRelayer, moveTo(0.5f, {370, 600}), kHide, kBackToStart, kNoMove, kNoMove,
                  kNoMove, kNoMove},
    .goalMoveCount = 5,
    .goalHopHeight = 350,
    .relayerInFlightZ = 1, // behind the posts (z 2)
    .starterRelayerZ = 1,
    .starterGoalScale = 0.7f,
    .starterEndPoint = kParked,
    .hitSpriteStoppedFirst = true,
    .hitPauseSeconds = 0.2f,
    .hitFrames = {"Rugby_Hand1.png", "Rugby_Hand2.png", "Rugby_Hand1.png", nullptr},
    .hitFrameCount = 3,
    .hitFrameSeconds = 0.05f,
    .catMeows = true,
    .sides = {leftSide({650, 600}, {657, 595}, 10, 0.7f, 0.1f),
              rightSide({80, 600}, {75, 595}, 10, 0.7f, 0.1f, /*hidden=*/true, /*relayerAtHitZ=*/20)},
};

constexpr SportValues kTennis{
    .sport = Sport::Tennis,
    .className = "Tennis_PlayArea",
    .scenery = {{
        {SceneryRole::Sky, "Tennis_Sky_IPad.png", kSkyPoint, 0, false},
        {SceneryRole::Clouds, SportsLayout::kCloudParticles, kCloudPoint, 0, false},
        {SceneryRole::Background, "Tennis_Bg_IPad.png", kBackgroundPoint, 0, false},
        {SceneryRole::Net, "Tennis_Net_IPad.png", {384, 512}, 0, false},
        kNoPiece,
        kNoPiece,
        kNoPiece,
        kNoPiece,
    }},
    .sceneryCount = 4,
    .hasThrowerCharacters = false,
    .throwerImage = "Tennis_Machine.png",
    .throwerZ = 0,
    .throwFrames = {nullptr, nullptr, nullptr, nullptr, nullptr},
    .throwFrameSeconds = 0.1f,
    .ballImage = "Tennis_Ball_Game.png",
    .bombImage = "Tennis_Bomb.png",
    .slotZByIndex = true,
    .freeSlotsHidden = false,
    .hitImage = "Tennis_Racket_Game.png",
    .hitAnchor = {0.4f, 0.65f},
    .hintPoint = {384, 550},
    .starterLanding = {384, 450},
    .machinePump = true,
    .freeNeedsIdle = true,
    .launchSound = "Tennis_Machine Ball_Throw.m4a",
    .relayerAtLaunch = false,
    .launchScale = 0.0f,
    .jumpDelaySeconds = 0.3f,
    .resetHides = false,
    .hitSound = "Teniss_Hit.m4a",
    .goalMoves = {moveTo(1.0f, {200, 600}, 450), kHide, kBackToStart, kNoMove, kNoMove, kNoMove, kNoMove, kNoMove,
                  kNoMove},
    .goalMoveCount = 3,
    .goalHopHeight = 450,
    .relayerInFlightZ = -1,
    .starterRelayerZ = -1,
    .starterGoalScale = 0.0f,
    .starterEndPoint = kParked,
    .hitSpriteStoppedFirst = false,
    .hitPauseSeconds = 0.0f,
    .hitFrames = {nullptr, nullptr, nullptr, nullptr},
    .hitFrameCount = 0,
    .hitFrameSeconds = 0.0f,
    .catMeows = false,
    .sides = {leftSide({650, 575}, {627, 595}, 0, 0.3f, 0.1f), rightSide({100, 575}, {125, 595}, 0, 0.3f, 0.2f)},
};

// Indexed by the numeric value of Sport, so the order here must match the enum. If kSportCount
// grows without a new entry, the last pointer is null and looking up that sport would dereference
// it.
constexpr std::array<const SportValues*, kSportCount> kRows = {&kBasketBall, &kFootBall, &kRugby, &kTennis};

// By world 1 to 4; the last row also serves every other value.
constexpr std::array<WorldDifficulty, 4> kWorlds = {{
    {40, 1.0f, 1.5f},
    {35, 1.0f, 1.7f},
    {30, 1.0f, 1.5f},
    {25, 1.0f, 1.3f},
}};

} // namespace

const SportValues& sportValues(Sport sport) {
    // There is no range check, so the value must be one of the sports that has a row.
    return *kRows[static_cast<std::size_t>(sport)];
}

// World 2 gives index 1, the row {35, 1.0, 1.7}; worlds 0, 4 and 9 all give the last row, {25,
// 1.0, 1.3}. No input is rejected, so callers need not check the world first.
const WorldDifficulty& worldDifficulty(int world) {
    // The range test has to come before the cast, since a zero or negative world would otherwise
    // wrap to a huge unsigned index.
    if (world >= 1 && world <= 3) return kWorlds[static_cast<std::size_t>(world - 1)];
    return kWorlds[3];
}
