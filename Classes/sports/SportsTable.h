#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <cstddef>

// The values that make the four sports games differ. The four classes run one
// build, one throw engine and one touch rule (SportsPlayArea) and read the row
// of their sport here.

enum class Sport {
    BasketBall,
    FootBall,
    Rugby,
    Tennis,
};
inline constexpr std::size_t kSportCount = 4;

// The two throwing sides. Left is the thrower who stands on the right of the
// screen (x 650); Right is the mirrored one on the left of the screen.
enum class Side {
    Left = 0,
    Right = 1,
};
inline constexpr std::size_t kSideCount = 2;

namespace SportsPool {
// ThrowSlot sprites per side; slot i is a bomb when i % 8 == 7 (7, 15, 23).
inline constexpr int kSlotCount = 24;
// Hit sprites per side; a hit on ball slot i shows sprite i % 8 (0 to 6).
inline constexpr int kHitSpriteCount = 7;
inline constexpr int kBombSlots[3] = {7, 15, 23};
// Frames of the bomb blast, "Bomb_Animation%d.png" for 1 to 14.
inline constexpr int kBlastFrameCount = 14;
inline constexpr float kBlastFrameSeconds = 0.05f;

constexpr bool isBombSlot(int slot) {
    return slot % 8 == 7;
}
constexpr int hitSpriteIndex(int slot) {
    return slot % 8;
}
} // namespace SportsPool

// What a scenery piece is to the layer: the member that keeps it, and the
// loop it starts as it is added.
enum class SceneryRole {
    Sky,
    Clouds,           // the particle system "Sports_Cloud_Particals.plist"
    Background,       // held by `background`
    UnheldBackground, // BasketBall's first background copy: held by no member
    Leaves1,          // starts ButtonWobble
    Leaves2,          // starts ButtonWobble
    NetBack,
    NetTop,
    Net,
    Building,
    CatFace, // starts the cat's peek loop
};

struct SceneryPiece {
    SceneryRole role;
    const char* file; // image, or the plist of the clouds
    engine::Point point;
    int z;
    bool flipX;
};

// One step of a scored ball's scripted flight into the goal (GoalFlight).
struct GoalMove {
    enum class Kind {
        // Move-to `seconds` to `point`; with a span, x = point.x + randomSpanX × r,
        // r a fresh unit draw.
        MoveTo,
        // The side's re-layering callback with the slot index (not in the starter form).
        Relayer,
        Hide,
        // Move-to 0.01 s to the side's start point (the starter form: to its end point).
        BackToStart,
    };
    Kind kind;
    float seconds;
    engine::Point point;
    float randomSpanX;
};
inline constexpr std::size_t kMaxGoalMoves = 9;
inline constexpr float kBackToStartSeconds = 0.01f;

struct SportSideValues {
    engine::Point throwerPoint;
    bool throwerFlipped;
    bool throwerHidden;
    // Where the side's ThrowSlots wait and its throws start.
    engine::Point startPoint;
    int blastZ;
    // Launch target (x0 + spanX × r1, -150), below the bottom edge.
    float targetX0;
    float targetSpanX;
    // Goal flight scale k.
    float goalScale;
    // Ball hit effect: bounce-out scale-to of t1 to 1.0, ..., fade-out of t2.
    float hitGrowSeconds;
    float hitFadeSeconds;
    // z a hit item is re-layered to as it is hit; -1: not re-layered.
    int relayerAtHitZ;
};

struct SportValues {
    Sport sport;
    const char* className;

    // Scenery and goal art, in build order.
    std::array<SceneryPiece, 8> scenery;
    std::size_t sceneryCount;

    // Throwers. The %d of the images is the thrower's character number 1-4;
    // Tennis's ball machines have no character and no throw animation.
    bool hasThrowerCharacters;
    const char* throwerImage;
    int throwerZ;
    std::array<const char*, 5> throwFrames; // 0.1 s each; unused when !hasThrowerCharacters
    float throwFrameSeconds;

    // The pools.
    const char* ballImage; // also the StarterBall's
    const char* bombImage;
    bool slotZByIndex; // Tennis: z = slot % 8; the others: kSlotZ
    // Free slots are hidden: built hidden, and a launch takes only a hidden slot.
    bool freeSlotsHidden;
    const char* hitImage;
    engine::Point hitAnchor;

    // The intro.
    engine::Point hintPoint;
    engine::Point starterLanding;
    // Tennis: the Left machine pumps in place of the throw animation.
    bool machinePump;

    // Throw engine.
    // A launch takes a slot only while its sprite runs no action (Tennis, whose
    // free slots stay visible: a scored ball is busy until its goal flight ends).
    bool freeNeedsIdle;
    const char* launchSound; // null: none
    bool relayerAtLaunch;    // back to z kSlotZ at launch
    float launchScale;
    float jumpDelaySeconds;
    bool resetHides;

    // Touch rule and hit effects.
    const char* hitSound;
    std::array<GoalMove, kMaxGoalMoves> goalMoves;
    std::size_t goalMoveCount;
    float goalHopHeight;
    // z of the side's slot sprite set by the re-layering callback; -1: does nothing.
    int relayerInFlightZ;
    int starterRelayerZ; // -1: none
    float starterGoalScale;
    engine::Point starterEndPoint;
    bool hitSpriteStoppedFirst;
    float hitPauseSeconds; // 0: no pause
    std::array<const char*, 4> hitFrames;
    std::size_t hitFrameCount; // 0: no hit animation
    float hitFrameSeconds;
    bool catMeows;

    std::array<SportSideValues, kSideCount> sides;

    const SportSideValues& side(Side s) const { return sides[static_cast<std::size_t>(s)]; }
};

// The row of a sport.
const SportValues& sportValues(Sport sport);

// Difficulty by world (Char_Selection_Global); any value outside 1-3 plays as world 4.
// Only worlds above 1 throw from the Right side too (SportsPlayArea::PlayAction).
struct WorldDifficulty {
    // A bomb is wanted when c = random % 50 + 1 is above this.
    int bombWantedAbove;
    // Bounds of both sides' throw interval.
    float intervalMinSeconds;
    float intervalMaxSeconds;
};
const WorldDifficulty& worldDifficulty(int world);

namespace SportsLayout {
inline constexpr int kSlotZ = 30;
inline constexpr int kHitSpriteZ = 100;
inline constexpr int kStarterZ = 60;
inline constexpr const char* kCloudParticles = "Sports_Cloud_Particals.plist";
inline constexpr const char* kBlastFirstFrame = "Bomb_Animation1.png";
inline constexpr const char* kBlastFrameFormat = "Bomb_Animation%d.png";
inline constexpr const char* kBombBlastSound = "BombBlast.m4a";
inline constexpr const char* kRefuseSound = "Refuse_Action.m4a";
inline constexpr const char* kMeowSound = "Meow.m4a";
inline constexpr float kLaunchTargetY = -150.0f;
// Throws and the StarterBall jump 450 + 150 × r high.
inline constexpr float kJumpHeightBase = 450.0f;
inline constexpr float kJumpHeightSpan = 150.0f;
// The Rugby cat's peek: wait, up by 20, wait, back down.
inline constexpr float kCatPeekRise = 20.0f;
} // namespace SportsLayout
