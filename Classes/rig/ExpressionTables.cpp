/*
 * Holds the girl's expressions as data: small helpers each build one PoseStep, the table functions
 * group steps into rows by target part, and tables() gathers the results into one array made on
 * first use. expressionTable() picks an entry by the enum's numeric value, so the order of that
 * array is part of the contract. randomPicks() hands out a separate list that ties each random
 * draw to a voice line, an expression and a delay. expandFrameRuns() turns the compact image
 * ranges used in the rows into the full list of image numbers. Nothing here touches a sprite; the
 * rows only describe what is to be done.
 */
#include "rig/ExpressionTables.h"

#include "engine/base/Log.h"

namespace {

using K = PoseStepKind;
using T = PoseTarget;
using Runs = std::vector<FrameRun>;

// --- Step notation -----------------------------------------------------------

PoseStep stepOf(K kind, float seconds = 0.0f, engine::Point offset = {}) {
    // Fields that are not set here keep PoseStep's own defaults, so each helper below fills in
    // only what its kind needs. The meaning of seconds depends on the kind: the whole duration for
    // a move, scale or jump, but the time of one image for Frames and of one leg for MovePath.
    PoseStep step;
    step.kind = kind;
    step.seconds = seconds;
    step.offset = offset;
    return step;
}

// Takes the step by value and returns the changed copy, so it can wrap a fresh stepOf() result of
// either the immediate or the timed scale kinds.
PoseStep scaled(PoseStep step, float sx, float sy) {
    step.scaleX = sx;
    step.scaleY = sy;
    return step;
}

// With no arguments the offset is zero, which means the part's rest point itself; the same holds
// for move() and easedMove(). Thus place() puts a part back at rest at once, while move(0.1f)
// takes it there in 0.1 s.
PoseStep place(float dx = 0, float dy = 0) {
    return stepOf(K::Place, 0, {dx, dy});
}
PoseStep setScale(float s) {
    return scaled(stepOf(K::SetScale), s, s);
}
PoseStep setScale(float sx, float sy) {
    return scaled(stepOf(K::SetScale), sx, sy);
}
// Mirroring stays on a sprite until another step changes it. RightEyeClose turns it on for the
// lips; Normal, Hit, BlinkingEye, Confused and LeftEyeClose turn it off, and the other tables have
// no such step. Normal's flipX(false) therefore has to stay, or the lips would rest mirrored.
PoseStep flipX(bool on) {
    PoseStep step = stepOf(K::FlipX);
    step.on = on;
    return step;
}
PoseStep texture(int image) {
    PoseStep step = stepOf(K::Texture);
    step.image = image;
    return step;
}
// Belongs before the timed steps of a row, since stopping after them would also cancel what the
// row has just started.
PoseStep stopAll() {
    return stepOf(K::StopAll);
}
PoseStep move(float t, float dx = 0, float dy = 0) {
    return stepOf(K::Move, t, {dx, dy});
}
PoseStep easedMove(float t, float dx = 0, float dy = 0) {
    return stepOf(K::EasedMove, t, {dx, dy});
}
PoseStep scale(float t, float s) {
    return scaled(stepOf(K::Scale, t), s, s);
}
PoseStep easedScale(float t, float sx, float sy) {
    return scaled(stepOf(K::EasedScale, t), sx, sy);
}
PoseStep jump(float t, float dx, float dy, float height, int jumps) {
    PoseStep step = stepOf(K::Jump, t, {dx, dy});
    step.height = height;
    step.jumps = jumps;
    return step;
}
// The time given is per image, so a run's length sets its duration: {7, 10} at 0.08 s is four
// images and lasts 0.32 s.
PoseStep frames(float secondsPerFrame, Runs runs) {
    PoseStep step = stepOf(K::Frames, secondsPerFrame);
    step.frames = std::move(runs);
    return step;
}
// Each point costs secondsPerMove, so the total time grows with the list. The list is taken by
// value and moved into the step.
PoseStep path(float secondsPerMove, std::vector<engine::Point> points) {
    PoseStep step = stepOf(K::MovePath, secondsPerMove);
    step.path = std::move(points);
    return step;
}

// --- The rest pose and the expressions ----------------------------------------

ExpressionTable normalTable() {
    // The pose the others return to, so it has to undo whatever they change: face, lips and
    // eyeball scale, lip mirroring, brow image and the offsets of all parts. A new expression that
    // alters something else needs a matching step here. The lid run {2, 5} plays images 2, 3, 4
    // and 5 and leaves the last one showing.
    return {RigExpression::Normal,
            "NormalExpression",
            {{T::Face, {easedScale(0.1f, 1, 1)}},
             {T::Hair, {move(0.1f)}},
             {T::Ears, {easedMove(0.1f)}},
             {T::Lips, {flipX(false), setScale(1), place(), frames(0.1f, {{14, 14}}), jump(0.3f, 0, 0, 5, 2)}},
             {T::Nose, {move(0.1f)}},
             {T::EyeWhites, {scale(0.1f, 1), place()}},
             {T::EyeCloses, {place(), frames(0.01f, {{2, 5}})}},
             {T::Eyeballs, {setScale(1), move(0.2f)}},
             {T::Eyebrows, {place(), texture(5), jump(0.1f, 0, 0, 10, 1)}},
             {T::Cap, {move(0.1f)}}},
            {},
            0.6f,
            0.6f};
}

// The Cap row repeats the Hair row's time and offset, here 0.1 s and 5 up, and does so in each
// table. Change the two together, or the cap will drift from the hair while the pose is taken.
ExpressionTable happyTable() {
    return {RigExpression::Happy,
            "HappyExpression",
            {{T::Face, {easedScale(0.1f, 1, 1.05f)}},
             {T::Hair, {move(0.1f, 0, 5)}},
             {T::Ears, {easedMove(0.2f, 0, 5)}},
             {T::Lips, {setScale(0.9f), place(0, 5), frames(0.05f, {{15, 17}}), jump(0.3f, 0, 0, 2, 1)}},
             {T::Nose, {place(0, 5)}},
             {T::EyeWhites, {place(0, 5)}},
             {T::EyeCloses, {place(0, 5), frames(0.01f, {{5, 1}})}},
             {T::Eyeballs, {setScale(1), place(0, 5)}},
             {T::EyebrowL, {texture(5), jump(0.05f, 0, 5, 5, 1)}},
             {T::EyebrowR, {texture(5), jump(0.05f, 0, 15, 5, 1)}},
             {T::Cap, {move(0.1f, 0, 5)}}},
            {},
            0.6f,
            0.6f};
}

// Both closing delays are 0.8 s instead of the usual 0.6 s, and the Sad entry in kRandomPicks
// repeats that value for random play, so a change of timing concerns both places.
ExpressionTable sadTable() {
    return {RigExpression::Sad,
            "SadExpression",
            {{T::Face, {easedScale(0.2f, 1, 1.02f)}},
             {T::Hair, {move(0.2f)}},
             {T::Ears, {easedMove(0.2f, 0, -5)}},
             {T::Lips, {setScale(1), place(), frames(0.1f, {{5, 5}}), jump(0.3f, 0, 0, 5, 2)}},
             {T::Nose, {move(0.1f)}},
             {T::EyeWhites, {place()}},
             {T::EyeCloses, {place(), frames(0.01f, {{1, 6}})}},
             {T::EyeballL, {setScale(1), stopAll(), move(0.1f, 0, -15)}},
             {T::EyeballR, {setScale(1), move(0.1f, 0, -15)}},
             {T::Eyebrows, {texture(5), jump(0.3f, 0, 0, 2, 2)}},
             {T::Cap, {move(0.2f)}}},
            {},
            0.8f,
            0.8f};
}

// The lid run goes up and back down: {6, 10} gives five images and {10, 5} six, eleven in all, or
// 0.33 s at 0.03 s each. Image 10 ends one run and begins the next, so it is held for two frames
// at the turn.
ExpressionTable tiredTable() {
    return {RigExpression::Tired,
            "TiredExpression",
            {{T::Face, {easedScale(0.2f, 1, 0.95f)}},
             {T::Hair, {move(0.2f, 0, -5)}},
             {T::Ears, {easedMove(0.2f, 0, -5)}},
             {T::Lips, {setScale(1), place(), frames(0.08f, {{7, 10}}), jump(0.3f, 0, 0, 2, 2)}},
             {T::Nose, {place()}},
             {T::EyeWhites, {place()}},
             {T::EyeCloses, {place(), frames(0.03f, {{6, 10}, {10, 5}})}},
             {T::Eyeballs, {setScale(1), place(0, -5)}},
             {T::Eyebrows, {texture(6), jump(0.3f, 0, -5, 5, 2)}},
             {T::Cap, {move(0.2f, 0, -5)}}},
            {},
            0.6f,
            0.6f};
}

// The strongest squash of the set: the face shrinks to 0.85 of its height, and hair and cap drop
// by 30 to follow it. The horizontal face scale stays 1, as in the other tables.
ExpressionTable hitTable() {
    return {RigExpression::Hit,
            "HitExpression",
            {{T::Face, {easedScale(0.1f, 1, 0.85f)}},
             {T::Hair, {move(0.1f, 0, -30)}},
             {T::Ears, {easedMove(0.1f, 0, -10)}},
             {T::Lips, {flipX(false), setScale(1), place(0, -10), frames(0.1f, {{12, 13}}), jump(0.3f, 0, 0, 5, 2)}},
             {T::Nose, {move(0.1f, 0, -10)}},
             {T::EyeWhites, {scale(0.1f, 1), place()}},
             {T::EyeCloses, {place(), frames(0.01f, {{13, 15}})}},
             {T::Eyeballs, {setScale(1), move(0.2f)}},
             {T::EyebrowL, {texture(3), jump(0.1f, 5, -10, 10, 1)}},
             {T::EyebrowR, {texture(3), jump(0.1f, -20, -10, 10, 1)}},
             {T::Cap, {move(0.1f, 0, -30)}}},
            {},
            0.6f,
            0.6f};
}

// The gaze expressions: the rows common to the three variants come first (the
// lids are only placed there), then the drawn variant's rows.
std::vector<PoseRow> gazeCommonRows(float hairDy) {
    // Hair and cap share hairDy so that they move as one. These rows are applied before the
    // variant's, so a variant may add steps for a part placed here, as each does with the lids.
    return {{T::Face, {easedScale(0.2f, 1, 1.05f)}},
            {T::Hair, {move(0.2f, 0, hairDy)}},
            {T::Cap, {move(0.2f, 0, hairDy)}},
            {T::Ears, {easedMove(0.2f)}},
            {T::Nose, {place()}},
            {T::EyeWhites, {place()}},
            {T::EyeCloses, {place()}}};
}

// The lip row differs between gaze variants only in its images and, for one of them, in the length
// of its jump; the place() puts the lips at rest before that jump.
PoseRow gazeLips(Runs runs, float jumpSeconds = 0.3f) {
    return {T::Lips, {setScale(1), place(), frames(0.1f, std::move(runs)), jump(jumpSeconds, 0, 0, 5, 2)}};
}

// The inner lists are the three variants, of which one is drawn per showing, so each must cover
// lips, lids, eyeballs and brows by itself. The first looks level, the second raises the eyeballs
// by 8 and the third lowers them by 15. The squeezed eyeball scale of 0.9 by 1.05 lasts beyond
// this pose, which is why each table sets the eyeball scale anew.
ExpressionTable leftEyeTable() {
    return {RigExpression::LeftEye,
            "LeftEyeExpression",
            gazeCommonRows(0),
            {{gazeLips({{5, 5}}),
              {T::EyeCloses, {frames(0.05f, {{10, 8}})}},
              {T::EyeballL, {setScale(0.9f, 1.05f), move(0.1f, -15, 0)}},
              {T::EyeballR, {setScale(0.9f, 1.05f), move(0.1f, -20, 0)}},
              {T::Eyebrows, {texture(5), jump(0.3f, 0, 0, 2, 2)}}},
             {gazeLips({{10, 8}}),
              {T::EyeCloses, {frames(0.05f, {{10, 5}})}},
              {T::Eyeballs, {setScale(1), move(0.1f, -15, 8)}},
              {T::EyebrowL, {texture(5), jump(0.1f, 0, 10, 2, 2)}},
              {T::EyebrowR, {texture(5), jump(0.1f, 0, -10, 2, 2)}}},
             {gazeLips({{5, 5}}),
              {T::EyeCloseL, {frames(0.05f, {{5, 1}})}},
              {T::EyeCloseR, {frames(0.05f, {{5, 3}})}},
              {T::Eyeballs, {setScale(1), move(0.1f, -15, -15)}},
              {T::EyebrowL, {texture(5), jump(0.1f, 0, 10, 2, 2)}},
              {T::EyebrowR, {texture(5), jump(0.1f, 0, -10, 2, 2)}}}},
            0.6f,
            0.6f};
}

// The first variant mirrors LeftEye's eyeball shifts with the sides swapped: there left and right
// move by -15 and -20, here by 20 and 15. The other two variants are not mirror images, so an edit
// to one table does not carry over to the other by changing signs.
ExpressionTable rightEyeTable() {
    return {RigExpression::RightEye,
            "RightEyeExpression",
            gazeCommonRows(5),
            {{gazeLips({{5, 5}}),
              {T::EyeCloses, {frames(0.05f, {{10, 8}})}},
              {T::EyeballL, {setScale(0.9f, 1.05f), move(0.1f, 20, 0)}},
              {T::EyeballR, {setScale(0.9f, 1.05f), move(0.1f, 15, 0)}},
              {T::Eyebrows, {texture(5), jump(0.3f, 0, -15, 2, 2)}}},
             {gazeLips({{8, 10}}),
              {T::EyeCloses, {frames(0.05f, {{10, 5}})}},
              {T::EyeballL, {setScale(0.9f, 1.05f), move(0.1f, 20, -15)}},
              {T::EyeballR, {setScale(0.9f, 1.05f), move(0.1f, 15, -15)}},
              {T::EyebrowL, {texture(5), jump(0.1f, 0, -15, 2, 2)}},
              {T::EyebrowR, {texture(5), jump(0.1f, 0, 15, 2, 2)}}},
             {gazeLips({{11, 11}}, 0.1f),
              {T::EyeCloses, {frames(0.05f, {{5, 1}})}},
              {T::Eyeballs, {setScale(0.9f, 1.05f), move(0.1f, 15, 0)}},
              {T::EyebrowL, {texture(5), jump(0.1f, 0, -15, 2, 2)}},
              {T::EyebrowR, {texture(5), jump(0.1f, 0, 15, 2, 2)}}}},
            0.6f,
            0.6f};
}

// Two blinks in one run: 6 up to 10 and back to 5, played twice, makes 22 images, about 0.66 s at
// 0.03 s each.
ExpressionTable blinkingEyeTable() {
    return {RigExpression::BlinkingEye,
            "BlinkingEyeExpression",
            {{T::Face, {easedScale(0.1f, 1, 0.95f)}},
             {T::Hair, {move(0.1f, 0, -5)}},
             {T::Ears, {easedMove(0.1f)}},
             {T::Lips, {flipX(false), setScale(1), place(), frames(0.1f, {{14, 14}}), jump(0.3f, 0, 0, 5, 2)}},
             {T::Nose, {move(0.1f)}},
             {T::EyeWhites, {scale(0.1f, 1), place()}},
             {T::EyeCloses, {place(), frames(0.03f, {{6, 10}, {10, 5}, {6, 10}, {10, 5}})}},
             {T::Eyeballs, {setScale(1), move(0.2f)}},
             {T::Eyebrows, {texture(5), jump(0.1f, 0, 0, 10, 1)}},
             {T::Cap, {move(0.1f, 0, -5)}}},
            {},
            0.6f,
            0.6f};
}

// The eyeballs wander through five points at 0.2 s each, 1.0 s in all, and the first closing delay
// is 1.2 s, twice the usual, to leave room for that. The last point is not the rest point, so a
// later table has to bring the eyeballs back. Adding points means raising the delay too.
ExpressionTable confusedTable() {
    return {RigExpression::Confused,
            "ConfusedExpression",
            {{T::Face, {easedScale(0.1f, 1, 0.95f)}},
             {T::Hair, {move(0.1f, 0, -5)}},
             {T::Ears, {easedMove(0.1f)}},
             {T::Lips, {flipX(false), setScale(1), place(), frames(0.1f, {{11, 11}}), jump(0.3f, 0, 0, 5, 2)}},
             {T::Nose, {move(0.1f)}},
             {T::EyeWhites, {setScale(1), scale(0.1f, 1), place()}},
             {T::EyeCloses, {place(), frames(0.05f, {{16, 16}})}},
             {T::EyeballL, {setScale(1), path(0.2f, {{-3, -8}, {-20, -16}, {-3, -8}, {17, -17}, {-18, -1}})}},
             {T::EyeballR, {setScale(1), path(0.2f, {{-1, -8}, {-20, -16}, {-3, -8}, {17, -17}, {-18, -1}})}},
             {T::EyebrowL, {texture(5), jump(0.1f, 0, 0, 10, 1)}},
             {T::EyebrowR, {texture(1), jump(0.1f, 0, 0, 10, 1)}},
             {T::Cap, {move(0.1f, 0, -5)}}},
            {},
            1.2f,
            0.6f};
}

// The lids get separate rows because each eye plays its own run: {5, 1} counts down through five
// images on one side while {13, 15} counts up through three on the other.
ExpressionTable leftEyeCloseTable() {
    return {RigExpression::LeftEyeClose,
            "LeftEyeCloseExpression",
            {{T::Face, {easedScale(0.1f, 1, 0.95f)}},
             {T::Hair, {move(0.1f, 0, -15)}},
             {T::Ears, {easedMove(0.1f, 0, -25)}},
             {T::Lips, {flipX(false), setScale(0.8f), place(0, -10), frames(0.1f, {{12, 12}}), jump(0.3f, 0, 0, 5, 2)}},
             {T::Nose, {move(0.1f, 0, -10)}},
             {T::EyeWhites, {scale(0.1f, 1), place()}},
             {T::EyeCloseL, {place(), frames(0.01f, {{5, 1}})}},
             {T::EyeCloseR, {place(), frames(0.01f, {{13, 15}})}},
             {T::Eyeballs, {setScale(1), move(0.2f)}},
             {T::EyebrowL, {texture(5), jump(0.1f, 5, -10, 10, 1)}},
             {T::EyebrowR, {texture(3), jump(0.1f, -20, -20, 10, 1)}},
             {T::Cap, {move(0.1f, 0, -15)}}},
            {},
            0.6f,
            0.6f};
}

// The mirror of LeftEyeClose: lid runs and brow images swap sides, the brow offsets swap with
// their x sign turned (5, -10 on the left becomes -5, -10 on the right), and the lips reuse image
// 12 flipped. Face scale and hair offset are set separately and differ slightly.
ExpressionTable rightEyeCloseTable() {
    return {RigExpression::RightEyeClose,
            "RightEyeCloseExpression",
            {{T::Face, {easedScale(0.1f, 1, 0.98f)}},
             {T::Hair, {move(0.1f, 0, -10)}},
             {T::Ears, {easedMove(0.1f, 0, -25)}},
             {T::Lips, {flipX(true), setScale(0.8f), place(0, -10), frames(0.1f, {{12, 12}}), jump(0.3f, 0, 0, 5, 2)}},
             {T::Nose, {move(0.1f, 0, -10)}},
             {T::EyeWhites, {scale(0.1f, 1), place()}},
             {T::EyeCloseL, {place(), frames(0.01f, {{13, 15}})}},
             {T::EyeCloseR, {place(), frames(0.01f, {{5, 1}})}},
             {T::Eyeballs, {setScale(1), move(0.2f)}},
             {T::EyebrowL, {texture(3), jump(0.1f, 20, -20, 10, 1)}},
             {T::EyebrowR, {texture(5), jump(0.1f, -5, -10, 10, 1)}},
             {T::Cap, {move(0.1f, 0, -10)}}},
            {},
            0.6f,
            0.6f};
}

// In RigExpression order.
const std::array<ExpressionTable, kRigExpressionCount>& tables() {
    // Built once, on the first call, and kept until the program ends, so references into it stay
    // valid. The position of each entry must equal its enum value, because expressionTable()
    // indexes by that value and does not compare the expression stored in the table.
    static const std::array<ExpressionTable, kRigExpressionCount> kTables = {
        normalTable(),   happyTable(),       sadTable(),      tiredTable(),        hitTable(),           leftEyeTable(),
        rightEyeTable(), blinkingEyeTable(), confusedTable(), leftEyeCloseTable(), rightEyeCloseTable(),
    };
    return kTables;
}

// The draw numbers do not follow the enum order: draw 1 is Happy and draw 2 is Normal, while
// tables() starts with Normal. The expression must therefore be read from the row, not worked out
// from the draw. Normal's 0.0 is no real delay, since draw 2 keeps the timing of its own table.
// Four expressions share one voice file.
constexpr std::array<RandomPick, kRandomPickCount> kRandomPicks = {{
    {1, "Happy.m4a", RigExpression::Happy, 0.6f},
    {2, "Normal.m4a", RigExpression::Normal, 0.0f},
    {3, "Sad.m4a", RigExpression::Sad, 0.8f},
    {4, "Tired.m4a", RigExpression::Tired, 0.6f},
    {5, "Hit.m4a", RigExpression::Hit, 0.6f},
    {6, "Eye Close.m4a", RigExpression::LeftEye, 0.6f},
    {7, "Eye Close.m4a", RigExpression::RightEye, 0.6f},
    {8, "Eye Blink.m4a", RigExpression::BlinkingEye, 0.6f},
    {9, "Confused.m4a", RigExpression::Confused, 0.6f},
    {10, "Eye Close.m4a", RigExpression::LeftEyeClose, 0.6f},
    {11, "Eye Close.m4a", RigExpression::RightEyeClose, 0.6f},
}};

} // namespace

const ExpressionTable& expressionTable(RigExpression expression) {
    const auto index = static_cast<std::size_t>(expression);
    // The index is unsigned, so a negative enum value turns into a huge one and this single
    // comparison catches both ends of the range. The fallback relies on Normal being entry 0.
    if (index >= kRigExpressionCount) {
        engine::log("CharacterRig: unknown expression %zu, showing the rest pose", index);
        return tables()[0];
    }
    return tables()[index];
}

const std::array<RandomPick, kRandomPickCount>& randomPicks() {
    return kRandomPicks;
}

// Runs are joined in order and repeats are kept: {6, 10}, {10, 5} gives 6, 7, 8, 9, 10, 10, 9, 8,
// 7, 6, 5. An empty list of runs gives an empty result.
std::vector<int> expandFrameRuns(const std::vector<FrameRun>& runs) {
    std::vector<int> images;
    for (const FrameRun& run : runs) {
        const int step = run.first <= run.last ? 1 : -1;
        // The end test sits after the push, so both ends are included in either direction and a
        // run such as {14, 14} yields exactly one image. The step always heads towards run.last,
        // so the loop reaches it and ends.
        for (int image = run.first;; image += step) {
            images.push_back(image);
            if (image == run.last) break;
        }
    }
    return images;
}
