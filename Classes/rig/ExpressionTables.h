#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <cstddef>
#include <vector>

// The girl's faces as data: the rest pose and her ten expressions, each a
// list of rows (the sprites a row acts on and its steps), and the random
// pick's eleven draws with their voice lines. Offsets are design points from
// each part's own rest point, x to the right and y upward.

enum class RigExpression {
    Normal,
    Happy,
    Sad,
    Tired,
    Hit,
    LeftEye,
    RightEye,
    BlinkingEye,
    Confused,
    LeftEyeClose,
    RightEyeClose,
};
inline constexpr std::size_t kRigExpressionCount = 11;

// What a row acts on: a pair gives both sides the same steps, each toward
// its own rest point. `Cap` is the dress-up cap, toward its own rest point.
enum class PoseTarget {
    Face,
    Hair, // Hair_Back, then Hair_Front
    Ears,
    Lips,
    Nose,
    EyeWhites,
    EyeCloses,
    EyeCloseL,
    EyeCloseR,
    Eyeballs,
    EyeballL,
    EyeballR,
    Eyebrows,
    EyebrowL,
    EyebrowR,
    Cap,
};

// A run of image indices; counts down when first > last.
struct FrameRun {
    int first;
    int last;
};

enum class PoseStepKind {
    // Instant settings.
    Place,    // to rest + offset
    SetScale, // scaleX, scaleY
    FlipX,    // on
    Texture,  // a brow's own image `image`
    StopAll,  // stops every action running on the sprite
    // Timed actions, started at once and running side by side.
    Move,       // to rest + offset over seconds
    EasedMove,  // backInOut[move]
    Scale,      // to (scaleX, scaleY) over seconds
    EasedScale, // backInOut[scale]
    Jump,       // to rest + offset over seconds, `jumps` hops of `height`
    Frames,     // the part's own images, `seconds` each, played once
    MovePath,   // one move of `seconds` to each rest + path point in turn
};

struct PoseStep {
    PoseStepKind kind = PoseStepKind::Place;
    float seconds = 0.0f;
    engine::Point offset;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float height = 0.0f;
    int jumps = 0;
    bool on = false;
    int image = 0;
    std::vector<FrameRun> frames;
    std::vector<engine::Point> path;

    bool isTimed() const { return kind >= PoseStepKind::Move; }
};

struct PoseRow {
    PoseTarget target;
    std::vector<PoseStep> steps;
};

struct ExpressionTable {
    RigExpression expression;
    // The member function's name ("HappyExpression").
    const char* name;
    // All rows in table order; for the two gaze expressions the rows common
    // to their three variants.
    std::vector<PoseRow> rows;
    // The gaze expressions only: the rows of variant 1, 2 and 3, applied
    // after `rows` once the variant is drawn (random(3) + 1).
    std::vector<std::vector<PoseRow>> variants;
    // The re-arm: NormalExpression and CheckNormalExpression once after these.
    float normalAfterSeconds;
    float checkAfterSeconds;
};
const ExpressionTable& expressionTable(RigExpression expression);

// One draw n = random(11) + 1 of RandomExpression.
struct RandomPick {
    int draw;
    const char* voiceLine;
    RigExpression expression;
    // The follow-up: NormalExpression once after this many seconds (with
    // NormalExpression and CheckNormalExpression stopped first); 0 for none.
    float restPoseAfterSeconds;
};
inline constexpr std::size_t kRandomPickCount = 11;
const std::array<RandomPick, kRandomPickCount>& randomPicks();

// The image indices of `runs`, in playing order (6..10, 10..5 is 6 7 8 9 10 10 9 8 7 6 5).
std::vector<int> expandFrameRuns(const std::vector<FrameRun>& runs);
