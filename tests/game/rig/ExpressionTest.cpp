// Each expression's voice line and the pose it leaves, the rest pose and its
// re-arm (the scheduler's once rule), and the per-game differences.

#include "game/rig/RigFixture.h"

namespace {

using engine::Point;
using rigtest::imageOf;
using rigtest::near;

// What RandomExpression's draw n plays and what its pose leaves once all of
// its actions have ended (the rest pose held back). Offsets from rest.
struct EndState {
    const char* name;
    // Counted from 1, while the random source counts from 0: the test queues draw - 1, so Happy
    // queues 0.
    int draw;
    // Taken from a second draw, also counted from 1; draws 6 and 7 have variants 1 to 3.
    int variant; // 0: the expression has none
    const char* voice;
    // Image numbers, here and for lids and brows, are the last part of a file name: lips 17 means
    // EG_Char1_Lips_17.png.
    int lips;
    bool lipsFlipped;
    float lipsScale;
    int lidL, lidR;
    // A pair of scale factors, not a place: x is scaleX and y is scaleY, the same for both
    // eyeballs.
    Point eyeballScale;
    Point eyeballL, eyeballR;
    int browL, browR;
    Point browLOffset, browROffset;
    float faceScaleY;
    // Vertical shifts only. Each value covers a pair where there is one: hairDy moves the back and
    // front hair, earDy both ears.
    float hairDy, earDy, noseDy, eyeWhiteDy;
};

// Fifteen rows for eleven draws, since draws 6 and 7 have a row for each of their three variants.
// An offset of {0, 0} means the part must end exactly where it rests, so these entries are checks
// too.
const EndState kEndStates[] = {
    {"Happy", 1, 0, "Happy.m4a", 17,      false, 0.9f, 1, 1, {1, 1}, {0, 5},
     {0, 5},  5, 5, {0, 5},      {0, 15}, 1.05f, 5,    5, 5, 5},
    {"Normal", 2, 0, "Normal.m4a", 14, false, 1, 5, 5, {1, 1}, {0, 0}, {0, 0}, 5, 5, {0, 0}, {0, 0}, 1, 0, 0, 0, 0},
    {"Sad", 3, 0, "Sad.m4a", 5, false, 1, 6, 6, {1, 1}, {0, -15}, {0, -15}, 5, 5, {0, 0}, {0, 0}, 1.02f, 0, -5, 0, 0},
    {"Tired", 4, 0, "Tired.m4a", 10,      false, 1,  5,  5, {1, 1}, {0, -5},
     {0, -5}, 6, 6, {0, -5},     {0, -5}, 0.95f, -5, -5, 0, 0},
    {"Hit",  5, 0, "Hit.m4a", 13,         false, 1,   15,  15,  {1, 1}, {0, 0},
     {0, 0}, 3, 3, {5, -10},  {-20, -10}, 0.85f, -30, -10, -10, 0},
    {"LeftEye1", 6, 1,      "Eye Close.m4a", 5,     false, 1, 8, 8, {0.9f, 1.05f}, {-15, 0}, {-20, 0},
     5,          5, {0, 0}, {0, 0},          1.05f, 0,     0, 0, 0},
    {"LeftEye2", 6, 2, "Eye Close.m4a", 8,        false, 1, 5, 5, {1, 1}, {-15, 8},
     {-15, 8},   5, 5, {0, 10},         {0, -10}, 1.05f, 0, 0, 0, 0},
    {"LeftEye3", 6, 3, "Eye Close.m4a", 5,        false, 1, 1, 3, {1, 1}, {-15, -15},
     {-15, -15}, 5, 5, {0, 10},         {0, -10}, 1.05f, 0, 0, 0, 0},
    {"RightEye1", 7, 1,        "Eye Close.m4a", 5,     false, 1, 8, 8, {0.9f, 1.05f}, {20, 0}, {15, 0},
     5,           5, {0, -15}, {0, -15},        1.05f, 5,     0, 0, 0},
    {"RightEye2", 7, 2,        "Eye Close.m4a", 10,    false, 1, 5, 5, {0.9f, 1.05f}, {20, -15}, {15, -15},
     5,           5, {0, -15}, {0, 15},         1.05f, 5,     0, 0, 0},
    {"RightEye3", 7, 3,        "Eye Close.m4a", 11,    false, 1, 1, 1, {0.9f, 1.05f}, {15, 0}, {15, 0},
     5,           5, {0, -15}, {0, 15},         1.05f, 5,     0, 0, 0},
    {"BlinkingEye", 8, 0, "Eye Blink.m4a", 14,     false, 1,  5, 5, {1, 1}, {0, 0},
     {0, 0},        5, 5, {0, 0},          {0, 0}, 0.95f, -5, 0, 0, 0},
    {"Confused", 9, 0, "Confused.m4a", 11,     false, 1,  16, 16, {1, 1}, {-18, -1},
     {-18, -1},  5, 1, {0, 0},         {0, 0}, 0.95f, -5, 0,  0,  0},
    {"LeftEyeClose", 10, 0, "Eye Close.m4a", 12,         false, 0.8f, 1,   15,  {1, 1}, {0, 0},
     {0, 0},         5,  3, {5, -10},        {-20, -20}, 0.95f, -15,  -25, -10, 0},
    {"RightEyeClose", 11, 0, "Eye Close.m4a", 12,        true,  0.8f, 15,  1,   {1, 1}, {0, 0},
     {0, 0},          3,  5, {20, -20},       {-5, -10}, 0.98f, -10,  -25, -10, 0},
};

// The word carries the side where a part has one: ("EyeClose_L", 5) gives
// EG_Char1_EyeClose_L_5.png.
std::string eatingImage(const char* word, int image) {
    return "EG_Char1_" + std::string(word) + "_" + std::to_string(image) + ".png";
}

class ExpressionEndStateTest : public rigtest::RigFixture, public ::testing::WithParamInterface<EndState> {};

TEST_P(ExpressionEndStateTest, DrawPlaysItsVoiceLineAndLeavesItsPose) {
    const EndState& e = GetParam();
    auto* game = openGame<EatingFood_PlayArea>(GameKind::EatingFood);
    ASSERT_NE(game, nullptr);
    // The order of the two pushes matters, because the expression is drawn before its variant:
    // LeftEye2 queues 5, then 1.
    random->push(static_cast<uint32_t>(e.draw - 1));
    if (e.variant > 0) random->push(static_cast<uint32_t>(e.variant - 1));

    game->RandomExpression();
    EXPECT_EQ(voiceLines(), std::vector<std::string>{e.voice});
    // An empty queue shows that the variant draw was used as well.
    EXPECT_EQ(random->pending(), 0u);
    // Hold back the rest pose and the next draws, and let the pose play out.
    game->unschedule(&EatingFood_PlayArea::NormalExpression);
    // Has to follow the RandomExpression call, since the expression it plays arms these schedules.
    // Left armed after Happy, the rest pose would come at 0.6 s and overwrite the pose before the
    // 1.1 s wait is over.
    game->unschedule(&EatingFood_PlayArea::CheckNormalExpression);
    game->unschedule(&EatingFood_PlayArea::RandomExpression);
    wait(1.1);

    const RestPositions& rest = game->restPositions;
    EXPECT_EQ(imageOf(game->lips), eatingImage("Lips", e.lips));
    EXPECT_EQ(game->lips->isFlipX(), e.lipsFlipped);
    EXPECT_FLOAT_EQ(game->lips->scaleX(), e.lipsScale);
    // The lips change image, mirror and scale, but every expression must leave them in their
    // place.
    EXPECT_TRUE(near(game->lips->position(), rest[RigPart::Lips]));
    EXPECT_EQ(imageOf(game->eyeCloseL), eatingImage("EyeClose_L", e.lidL));
    EXPECT_EQ(imageOf(game->eyeCloseR), eatingImage("EyeClose_R", e.lidR));
    for (engine::Sprite* eyeball : {game->eyeballL, game->eyeballR}) {
        EXPECT_FLOAT_EQ(eyeball->scaleX(), e.eyeballScale.x);
        EXPECT_FLOAT_EQ(eyeball->scaleY(), e.eyeballScale.y);
    }
    EXPECT_TRUE(near(game->eyeballL->position(), rest[RigPart::EyeballL] + e.eyeballL));
    EXPECT_TRUE(near(game->eyeballR->position(), rest[RigPart::EyeballR] + e.eyeballR));
    EXPECT_EQ(imageOf(game->eyebrowL), eatingImage("Eyebrow_L", e.browL));
    EXPECT_EQ(imageOf(game->eyebrowR), eatingImage("Eyebrow_R", e.browR));
    EXPECT_TRUE(near(game->eyebrowL->position(), rest[RigPart::EyebrowL] + e.browLOffset));
    EXPECT_TRUE(near(game->eyebrowR->position(), rest[RigPart::EyebrowR] + e.browROffset));
    EXPECT_FLOAT_EQ(game->face->scaleX(), 1.0f);
    EXPECT_NEAR(game->face->scaleY(), e.faceScaleY, 1e-4);
    EXPECT_TRUE(near(game->hairBack->position(), rest[RigPart::HairBack] + Point(0, e.hairDy)));
    EXPECT_TRUE(near(game->hairFront->position(), rest[RigPart::HairFront] + Point(0, e.hairDy)));
    EXPECT_TRUE(near(game->earL->position(), rest[RigPart::EarL] + Point(0, e.earDy)));
    EXPECT_TRUE(near(game->earR->position(), rest[RigPart::EarR] + Point(0, e.earDy)));
    EXPECT_TRUE(near(game->nose->position(), rest[RigPart::Nose] + Point(0, e.noseDy)));
    EXPECT_TRUE(near(game->eyeWhiteL->position(), rest[RigPart::EyeWhiteL] + Point(0, e.eyeWhiteDy)));
    EXPECT_TRUE(near(game->eyeWhiteR->position(), rest[RigPart::EyeWhiteR] + Point(0, e.eyeWhiteDy)));
    // No expression touches the body, the glow, the dress or the containers.
    EXPECT_TRUE(near(game->body->position(), rest[RigPart::Body]));
    EXPECT_TRUE(near(game->glow->position(), rest[RigPart::Glow]));
    EXPECT_TRUE(near(game->faceLayer->position(), {0, 0}));
    // Stays off because CheckNormalExpression, which turns eye follow back on, was held back
    // above.
    EXPECT_EQ(game->eyeFollowEnabled, 0);
}

// The last argument names each test after its row. GoogleTest needs these names to be unique and
// made of letters and digits, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(ElevenDraws, ExpressionEndStateTest, ::testing::ValuesIn(kEndStates),
                         [](const auto& info) { return std::string(info.param.name); });

class RestPoseTest : public rigtest::RigFixture {
protected:
    // The rest pose turns the lips' mirror off: a mirror set by the test shows
    // whether it ran since.
    void markLips() { m_game->lips->setFlipX(true); }
    // Stays true once the rest pose has run, so each new wait needs a fresh markLips() first.
    bool restPoseRanSinceMark() const { return !m_game->lips->isFlipX(); }

    // Stops the random draws, which would otherwise start expressions of their own and upset the
    // timings. Returns null if the game isn't the expected class, so callers assert before going
    // on.
    EatingFood_PlayArea* openFeeding() {
        m_game = openGame<EatingFood_PlayArea>(GameKind::EatingFood);
        if (m_game) m_game->unschedule(&EatingFood_PlayArea::RandomExpression);
        return m_game;
    }

    // Set by openFeeding(), which must therefore run before markLips() or restPoseRanSinceMark().
    EatingFood_PlayArea* m_game = nullptr;
};

TEST_F(RestPoseTest, FromItsOwnScheduleItRunsOnce) {
    EatingFood_PlayArea* game = openFeeding();
    ASSERT_NE(game, nullptr);
    const double start = now();
    game->HappyExpression(); // re-arms NormalExpression and CheckNormalExpression after 0.6 s
    // Marked after the expression, so that nothing the expression does to the mirror can pass for
    // the rest pose.
    markLips();
    runUntil(start + 0.55);
    EXPECT_FALSE(restPoseRanSinceMark());
    runUntil(start + 0.65);
    EXPECT_TRUE(restPoseRanSinceMark());
    EXPECT_EQ(game->eyeFollowEnabled, 0);

    // Its own re-arm is cancelled by the once rule; CheckNormalExpression comes 0.6 s later.
    markLips();
    // The rest pose at 0.6 s put CheckNormalExpression another 0.6 s ahead, so eye follow is due
    // at 1.2 s.
    runUntil(start + 1.15);
    EXPECT_EQ(game->eyeFollowEnabled, 0);
    runUntil(start + 1.25);
    EXPECT_EQ(game->eyeFollowEnabled, 1);
    // Long enough for a surviving re-arm to show itself: it would have run the rest pose again at
    // about 1.2 s.
    runUntil(start + 3.0);
    EXPECT_FALSE(restPoseRanSinceMark());
    EXPECT_FALSE(game->isScheduled(&EatingFood_PlayArea::NormalExpression));
    EXPECT_FALSE(game->isScheduled(&EatingFood_PlayArea::CheckNormalExpression));
    EXPECT_EQ(game->eyeFollowEnabled, 1);
}

// The rest pose arms itself again each time it runs. When the scheduler called it, the once rule
// removes that new entry along with the spent one; a direct call has no spent entry, so the new
// one survives and fires 0.6 s later.
TEST_F(RestPoseTest, CalledDirectlyItRunsTwice) {
    EatingFood_PlayArea* game = openFeeding();
    ASSERT_NE(game, nullptr);
    // Set to 1 so that the 0 checked below can only come from the call.
    game->eyeFollowEnabled = 1;
    const double start = now();
    markLips();
    game->NormalExpression();
    EXPECT_TRUE(restPoseRanSinceMark());
    EXPECT_EQ(game->eyeFollowEnabled, 0);

    markLips();
    runUntil(start + 0.55);
    EXPECT_FALSE(restPoseRanSinceMark());
    runUntil(start + 0.65);
    EXPECT_TRUE(restPoseRanSinceMark());

    // The second run came from its own schedule: no third, and eye follow is
    // back 0.6 s after it.
    markLips();
    runUntil(start + 1.15);
    EXPECT_EQ(game->eyeFollowEnabled, 0);
    runUntil(start + 1.25);
    EXPECT_EQ(game->eyeFollowEnabled, 1);
    runUntil(start + 3.0);
    EXPECT_FALSE(restPoseRanSinceMark());
}

TEST_F(RestPoseTest, ReArmDelaysOfTheExpressions) {
    // When the rest pose and eye follow come back after an expression called on its own.
    const struct {
        void (EatingFood_PlayArea::*expression)();
        double restAfter;
        // Can be earlier than restAfter: Confused brings eye follow back at 0.6 s, and its rest
        // pose at 1.2 s turns it off again.
        double checkAfter;
    } cases[] = {
        // Both due at 0.8 s: the rest pose runs first and moves CheckNormalExpression on by 0.6 s.
        {&EatingFood_PlayArea::SadExpression, 0.8, 1.4},
        {&EatingFood_PlayArea::ConfusedExpression, 1.2, 0.6},
        {&EatingFood_PlayArea::RightEyeCloseExpression, 0.6, 1.2},
    };
    for (const auto& c : cases) {
        EatingFood_PlayArea* game = openFeeding();
        ASSERT_NE(game, nullptr);
        const double start = now();
        (game->*c.expression)();
        markLips();
        double restAt = -1;
        double checkAt = -1;
        // Runs past the latest expected time, Sad's 0.8 + 0.6 = 1.4 s.
        while (now() < start + 1.6) {
            step();
            // Only the first occurrence is kept. A time still at -1 after the loop means it never
            // happened, and fails the comparison below.
            if (restAt < 0 && restPoseRanSinceMark()) restAt = now() - start;
            if (checkAt < 0 && game->eyeFollowEnabled == 1) checkAt = now() - start;
        }
        EXPECT_NEAR(restAt, c.restAfter, 1.5 * enginetest::kFrameSeconds);
        EXPECT_NEAR(checkAt, c.checkAfter, 1.5 * enginetest::kFrameSeconds);
    }
}

TEST_F(RestPoseTest, GermsExpressionsLeaveTheEyeFollowFlag) {
    const struct {
        GameKind kind;
        int flagAfter;
    } cases[] = {{GameKind::EatingFood, 0}, {GameKind::Germs, 1}, {GameKind::Sewing, 0}, {GameKind::DressUp, 0}};
    for (const auto& c : cases) {
        PlayArea* layer = open(c.kind);
        // The games share the rig as a second base beside PlayArea, so it is reached by a cast
        // that is checked at run time.
        auto* rig = dynamic_cast<CharacterRig*>(layer);
        ASSERT_NE(rig, nullptr);
        rig->eyeFollowEnabled = 1;
        rig->playExpression(RigExpression::Happy);
        EXPECT_EQ(rig->eyeFollowEnabled, c.flagAfter) << layer->typeName();
        // Raised again because the first expression may have cleared it. Both checks come without
        // a step, before any schedule could turn eye follow back on.
        rig->eyeFollowEnabled = 1;
        rig->playExpression(RigExpression::Normal);
        EXPECT_EQ(rig->eyeFollowEnabled, c.flagAfter) << layer->typeName();
    }
}

TEST_F(RestPoseTest, DressUpTwinsAndCapFollowTheirParts) {
    auto* game = openGame<DressUp_PlayArea>(GameKind::DressUp);
    ASSERT_NE(game, nullptr);
    game->unschedule(&DressUp_PlayArea::RandomExpression);
    // The wardrobe's cap, hidden on the face container at (245, 870).
    ASSERT_NE(game->cap, nullptr);

    game->HitExpression();
    // Keeps the rest pose from moving the parts back before they are read.
    game->unschedule(&DressUp_PlayArea::NormalExpression);
    wait(0.5);
    const RestPositions& rest = game->restPositions;
    EXPECT_TRUE(near(game->hairBackShadow->position(), rest[RigPart::HairBack] + Point(0, -30)));
    EXPECT_TRUE(near(game->hairFrontShadow->position(), rest[RigPart::HairFront] + Point(0, -30)));
    EXPECT_TRUE(near(game->earShadowL->position(), rest[RigPart::EarL] + Point(0, -10)));
    EXPECT_TRUE(near(game->earShadowR->position(), rest[RigPart::EarR] + Point(0, -10)));
    EXPECT_NEAR(game->faceShadow->scaleY(), 0.85f, 1e-4);
    // The cap moves with the hair: 870 - 30 = 840.
    EXPECT_TRUE(near(game->cap->position(), Point(245, 840)));
    // Body_Shadow takes no action.
    EXPECT_TRUE(near(game->bodyShadow->position(), rest[RigPart::Body]));
    EXPECT_EQ(game->bodyShadow->numberOfRunningActions(), 0u);
}

} // namespace
