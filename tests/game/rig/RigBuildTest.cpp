// The girl's build in each of the five games: containers, parts, rest
// points, z orders, the dress and the per-game extras, and the idle blink.

#include "game/rig/RigFixture.h"

namespace {

using engine::Point;
using rigtest::imageOf;
using rigtest::near;

// The value of container doubles as an index into the array of back, body and face containers in
// the build test, so the enum must keep that order.
struct PartCase {
    RigPart part;
    RigContainer container;
    int zOrder;
    // Given as fractions of the sprite, with y 0 at the bottom: Face is held at its bottom centre,
    // while most parts use their middle.
    Point anchor;
    // The image the build shows, after "<prefix>_Char1_".
    const char* image;
};

// The parts table, in creation order.
const PartCase kParts[] = {
    {RigPart::HairBack, RigContainer::Back, 0, {0.5f, 0.5f}, "Hair_Back.png"},
    {RigPart::Body, RigContainer::Body, 0, {0.5f, 0.5f}, "Body.png"},
    {RigPart::EarL, RigContainer::Back, 0, {0.8f, 0.3f}, "Ear_L.png"},
    {RigPart::EarR, RigContainer::Back, 0, {0.8f, 0.3f}, "Ear_R.png"},
    {RigPart::Face, RigContainer::Body, 1, {0.5f, 0.0f}, "Face.png"},
    {RigPart::EyebrowL, RigContainer::Face, 10, {0.5f, 0.5f}, "Eyebrow_L_5.png"},
    {RigPart::EyebrowR, RigContainer::Face, 10, {0.5f, 0.5f}, "Eyebrow_R_5.png"},
    {RigPart::EyeWhiteL, RigContainer::Face, 1, {0.5f, 0.5f}, "Eye_White_L.png"},
    {RigPart::EyeballL, RigContainer::Face, 2, {0.5f, 0.5f}, "Eyeball_L.png"},
    {RigPart::EyeCloseL, RigContainer::Face, 2, {0.5f, 0.5f}, "EyeClose_L_1.png"},
    {RigPart::EyeWhiteR, RigContainer::Face, 1, {0.5f, 0.5f}, "Eye_White_R.png"},
    {RigPart::EyeballR, RigContainer::Face, 2, {0.5f, 0.5f}, "Eyeball_R.png"},
    {RigPart::EyeCloseR, RigContainer::Face, 2, {0.5f, 0.5f}, "EyeClose_R_1.png"},
    {RigPart::Nose, RigContainer::Face, 10, {0.5f, 0.5f}, "Nose.png"},
    {RigPart::Glow, RigContainer::Face, 10, {0.5f, 0.5f}, "Glow.png"},
    {RigPart::Lips, RigContainer::Face, 1, {0.5f, 0.5f}, "Lips_14.png"},
    {RigPart::HairFront, RigContainer::Face, 10, {0.5f, 0.5f}, "Hair_Front.png"},
};

// One game's expected build. The rows of kGames fill these fields by position, so a new field or a
// changed order has to be carried through all five rows.
struct GameCase {
    GameKind kind;
    const char* prefix;
    // Shared by all three containers, so it cannot tell which one lies on top; the order in which
    // they were added does that.
    int containerZ;
    // True when the containers hang under rig->characterRoot instead of directly under the scene's
    // layer, as in Sewing.
    bool inCharacterRoot;
    // A few rest points of the game's table.
    Point hairBack;
    Point earL;
    Point eyeWhiteR;
    // Also the expected rest point of the closed right lid, which has no field of its own.
    Point eyeballR;
    Point lips;
    Point hairFront;
    const char* dressImage; // null: no dress
    // Read only when dressImage is set, which is why the DressUp row can leave it empty.
    Point dressPoint;
    // Expected state right after the build: one running action on each lid when true, none when
    // false.
    bool idleBlink;
};

const GameCase kGames[] = {
    {GameKind::DressUp,
     "DressUp",
     0,
     false,
     {244, 600},
     {132, 687},
     {297, 727},
     {300, 729},
     {243, 646},
     {244, 775},
     nullptr,
     {},
     false},
    {GameKind::EatingFood,
     "EG",
     0,
     false,
     {423, 377},
     {327, 455},
     {480, 498},
     {480, 498},
     {434, 418},
     {427, 566},
     "EG_Char1_Dress.png",
     {440, 180},
     false},
    {GameKind::Germs,
     "Germs",
     1,
     false,
     {373, 535},
     {250, 640},
     {447, 687},
     {447, 689},
     {384, 584},
     {377, 750},
     "Germs_Char1_Dress.png",
     {390, 305},
     false},
    {GameKind::Sewing,
     "Sewing",
     0,
     true,
     {373, 477},
     {277, 555},
     {430, 598},
     {430, 598},
     {384, 518},
     {377, 666},
     "Sewing_Char1_Dress.png",
     {386, 288},
     true},
    {GameKind::EatingCompition,
     "EC",
     0,
     false,
     {380, 360},
     {230, 445},
     {457, 504},
     {457, 504},
     {384, 386},
     {380, 610},
     "EC_Char1_Dress.png",
     {389, 82},
     true},
};

// Compares by pointer and gives -1 when child is not in parent's list. In a "less than" check a
// missing left-hand node would therefore pass, so the callers also check or filter on the parent.
long childIndex(const engine::Node* parent, const engine::Node* child) {
    const auto& children = parent->children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return static_cast<long>(i);
    return -1;
}

// WithParamInterface adds the game row to a fixture that is already a test class; TestWithParam
// would bring in a second ::testing::Test base.
class RigBuildTest : public rigtest::RigFixture, public ::testing::WithParamInterface<GameCase> {};

// Runs once per row of kGames and takes no step of its own, so it sees the tree as opening the
// scene left it.
TEST_P(RigBuildTest, PartsStandAtTheirRestPointsInTheirContainers) {
    const GameCase& game = GetParam();
    PlayArea* layer = open(game.kind);
    // open() returns the general PlayArea, which is cast at run time to reach the rig's members. A
    // scene without a rig gives null, and the assertion stops the test before anything is
    // dereferenced.
    auto* rig = dynamic_cast<CharacterRig*>(layer);
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->isCharacterBuilt());

    // Containers: at (0, 0), equal z, added back, body, face.
    engine::Node* parent = game.inCharacterRoot ? rig->characterRoot : static_cast<engine::Node*>(layer);
    ASSERT_NE(parent, nullptr);
    // The order has two uses: it is the order in which the containers must have been added, and it
    // matches the RigContainer values that index this array further down.
    const std::array<engine::Node*, 3> containers = {rig->backLayer, rig->bodyLayer, rig->faceLayer};
    // Starting at -1 makes the first comparison demand an index of 0 or more, so a container
    // missing from the parent's list fails too.
    long previous = -1;
    for (engine::Node* container : containers) {
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->parent(), parent);
        EXPECT_EQ(container->zOrder(), game.containerZ);
        EXPECT_TRUE(near(container->position(), {0, 0}));
        // Strictly rising indices: with equal z, back must come before body and body before face
        // for the face to be drawn over the rest.
        EXPECT_GT(childIndex(parent, container), previous);
        previous = childIndex(parent, container);
    }
    // These two containers are the ones the eye follow shifts, by -0.01 and 0.01 of the finger's
    // offset, so their saved rest has to be the origin.
    EXPECT_TRUE(near(rig->restPositions.backLayer, {0, 0}));
    EXPECT_TRUE(near(rig->restPositions.faceLayer, {0, 0}));

    for (const PartCase& part : kParts) {
        SCOPED_TRACE(part.image);
        engine::Sprite* sprite = rig->partSprite(part.part);
        ASSERT_NE(sprite, nullptr);
        // The enum value picks the container: a row marked Face must find its sprite under the
        // third entry, rig->faceLayer.
        EXPECT_EQ(sprite->parent(), containers[static_cast<std::size_t>(part.container)]);
        EXPECT_EQ(sprite->zOrder(), part.zOrder);
        EXPECT_TRUE(near(sprite->anchorPoint(), part.anchor));
        // The name is joined from both tables: prefix "EG" and "Face.png" give
        // "EG_Char1_Face.png".
        EXPECT_EQ(imageOf(sprite), std::string(game.prefix) + "_Char1_" + part.image);
        // This only shows that sprite and saved point agree. A table wrong in both places would
        // still pass, which is why some points are compared with fixed numbers after the loop.
        EXPECT_TRUE(near(sprite->position(), rig->restPositions[part.part]));
        EXPECT_FLOAT_EQ(sprite->scaleX(), 1.0f);
        EXPECT_FLOAT_EQ(sprite->scaleY(), 1.0f);
    }
    EXPECT_TRUE(near(rig->restPositions[RigPart::HairBack], game.hairBack));
    EXPECT_TRUE(near(rig->restPositions[RigPart::EarL], game.earL));
    EXPECT_TRUE(near(rig->restPositions[RigPart::EyeWhiteR], game.eyeWhiteR));
    EXPECT_TRUE(near(rig->restPositions[RigPart::EyeballR], game.eyeballR));
    // The lid must cover the eyeball, so both rest at the same point, for example (447, 689) in
    // Germs.
    EXPECT_TRUE(near(rig->restPositions[RigPart::EyeCloseR], game.eyeballR));
    EXPECT_TRUE(near(rig->restPositions[RigPart::Lips], game.lips));
    EXPECT_TRUE(near(rig->restPositions[RigPart::HairFront], game.hairFront));

    // Of the girl's own parts, Hair_Front draws topmost on the face container
    // (a game's own sprites there, as the germs' dust, may come above it).
    for (const PartCase& part : kParts) {
        engine::Sprite* sprite = rig->partSprite(part.part);
        // Only siblings with the same z of 10 depend on child order, such as the eyebrows, Nose
        // and Glow. Lips, with z 1, is already below by its z, and Hair_Front is not compared with
        // itself.
        if (sprite != rig->hairFront && sprite->parent() == rig->faceLayer && sprite->zOrder() == 10) {
            EXPECT_LT(childIndex(rig->faceLayer, sprite), childIndex(rig->faceLayer, rig->hairFront)) << part.image;
        }
    }

    if (game.dressImage) {
        ASSERT_NE(rig->dress, nullptr);
        EXPECT_EQ(imageOf(rig->dress), game.dressImage);
        EXPECT_EQ(rig->dress->parent(), rig->bodyLayer);
        // Body has z 0 and Face z 1 in this same container, so 10 lays the dress over both.
        EXPECT_EQ(rig->dress->zOrder(), 10);
        EXPECT_TRUE(near(rig->dress->position(), game.dressPoint));
    } else {
        // The dress-up girl's dress is the wardrobe's dress 1, not one of the rig's.
        ASSERT_NE(rig->dress, nullptr);
        EXPECT_EQ(imageOf(rig->dress), "DressUp_Girl_Dress1.png");
    }

    // The idle blink runs on both eyelids from the build, nowhere else.
    const std::size_t blinks = game.idleBlink ? 1 : 0;
    EXPECT_EQ(rig->eyeCloseL->numberOfRunningActions(), blinks);
    EXPECT_EQ(rig->eyeCloseR->numberOfRunningActions(), blinks);
    // Following starts with a touch or after an expression, so a fresh build must leave the flag
    // at 0.
    EXPECT_EQ(rig->eyeFollowEnabled, 0);
}

// The prefix becomes the last part of the test name, as in
// FiveGames/RigBuildTest.PartsStandAtTheirRestPointsInTheirContainers/EG. GoogleTest needs these
// names to be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(FiveGames, RigBuildTest, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.prefix); });

class RigExtrasTest : public rigtest::RigFixture {};

// Each twin is compared with the live part it belongs to, so container, anchor and rest point are
// not repeated in the table; only image and z order are.
TEST_F(RigExtrasTest, DressUpShadowTwinsStandRightUnderTheirParts) {
    auto* game = openGame<DressUp_PlayArea>(GameKind::DressUp);
    ASSERT_NE(game, nullptr);
    const struct {
        RigPart part;
        engine::Sprite* twin;
        const char* image;
        int zOrder;
    } twins[] = {
        {RigPart::HairBack, game->hairBackShadow, "DressUp_Char1_Hair_Back_Shadow.png", 0},
        {RigPart::Body, game->bodyShadow, "DressUp_Char1_Body_Shadow.png", 0},
        {RigPart::EarL, game->earShadowL, "DressUp_Char1_Ear_Shadow_L.png", 0},
        {RigPart::EarR, game->earShadowR, "DressUp_Char1_Ear_Shadow_R.png", 0},
        {RigPart::Face, game->faceShadow, "DressUp_Char1_Face_Shadow.png", 0},
        {RigPart::HairFront, game->hairFrontShadow, "DressUp_Char1_Hair_Front_Shadow.png", 10},
    };
    for (const auto& row : twins) {
        SCOPED_TRACE(row.image);
        ASSERT_NE(row.twin, nullptr);
        engine::Sprite* part = game->partSprite(row.part);
        EXPECT_EQ(imageOf(row.twin), row.image);
        EXPECT_EQ(row.twin->parent(), part->parent());
        EXPECT_EQ(row.twin->zOrder(), row.zOrder);
        EXPECT_TRUE(near(row.twin->anchorPoint(), part->anchorPoint()));
        EXPECT_TRUE(near(row.twin->position(), game->restPositions[row.part]));
        // Five of the six twins share their part's z, so the lower child index is what keeps them
        // underneath. The face twin is also separated by z, 0 against 1.
        EXPECT_LT(childIndex(part->parent(), row.twin), childIndex(part->parent(), part));
    }
    // The eye whites stand 3 nearer the middle and 2 lower than their eyeballs.
    EXPECT_TRUE(near(game->eyeWhiteL->position() - game->eyeballL->position(), {3, -2}));
    // The x offset changes sign on the right eye: 297 - 300 = -3 and 727 - 729 = -2.
    EXPECT_TRUE(near(game->eyeWhiteR->position() - game->eyeballR->position(), {-3, -2}));
    // The cap is the wardrobe's, hidden at its rest point, for the expressions to move.
    ASSERT_NE(game->cap, nullptr);
    // As a child of the face container the cap shifts along with the head when the eyes follow a
    // finger.
    EXPECT_EQ(game->cap->parent(), game->faceLayer);
    EXPECT_TRUE(near(game->capRest, {245, 870}));
    EXPECT_FALSE(game->cap->isVisible());
}

// Both extras are pointers that every rig has, and they stay null in a game that does not build
// them. Each scene is therefore checked for what it has and for what it lacks.
TEST_F(RigExtrasTest, SewingFloorShadowAndEatingRaceHand) {
    auto* sewing = openGame<Sewing_PlayArea>(GameKind::Sewing);
    ASSERT_NE(sewing, nullptr);
    ASSERT_NE(sewing->characterRoot, nullptr);
    EXPECT_EQ(sewing->characterRoot->parent(), sewing);
    EXPECT_EQ(sewing->characterRoot->zOrder(), 0);
    ASSERT_NE(sewing->floorShadow, nullptr);
    EXPECT_EQ(imageOf(sewing->floorShadow), "Sewing_Char1_Shadow.png");
    EXPECT_EQ(sewing->floorShadow->parent(), sewing->characterRoot);
    // Index 0 puts the shadow before the three containers, which are children of the same root.
    EXPECT_EQ(childIndex(sewing->characterRoot, sewing->floorShadow), 0);
    EXPECT_TRUE(near(sewing->floorShadow->position(), {440, 125}));
    EXPECT_EQ(sewing->hand, nullptr);

    auto* race = openGame<EatingCompition_PlayArea>(GameKind::EatingCompition);
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->hand, nullptr);
    EXPECT_EQ(imageOf(race->hand), "EC_Char1_Hand_Move1.png");
    EXPECT_EQ(race->hand->parent(), race);
    // The hand hangs on the layer itself, so it does not shift with the face, and z 8 lifts it
    // above the containers at z 0.
    EXPECT_EQ(race->hand->zOrder(), 8);
    EXPECT_TRUE(near(race->hand->position(), {258, 219}));
    EXPECT_EQ(race->characterRoot, nullptr);
    EXPECT_EQ(race->floorShadow, nullptr);
}

// CharacterPosition again puts the parts back at rest, and makes nothing twice.
TEST_F(RigExtrasTest, PositioningAgainStacksNoBlinkAndKeepsTheSavedRests) {
    // The three games cover both blink cases: Sewing and the eating race have one running blink
    // per lid, Germs has none. All three have a dress of their own.
    for (GameKind kind : {GameKind::Sewing, GameKind::EatingCompition, GameKind::Germs}) {
        SCOPED_TRACE(frameValues(kind).className);
        auto* rig = dynamic_cast<CharacterRig*>(open(kind));
        ASSERT_NE(rig, nullptr);
        // Counted before the second call, so one comparison serves games with and without a blink;
        // a stacked blink would turn 1 into 2.
        const std::size_t blinks = rig->eyeCloseL->numberOfRunningActions();
        const std::size_t bodyChildren = rig->bodyLayer->children().size();
        const Point rest = rig->restPositions[RigPart::EyeballL];
        // Moves the eyeball off its rest point first; otherwise the position check would pass even
        // if the second call did nothing.
        rig->eyeballL->setPosition(rest + Point(7, 3));
        // Stands for a rest point the game moved on purpose; a second save would lose it.
        rig->restPositions.parts[partIndex(RigPart::Nose)] = {1, 2};

        rig->positionCharacter();
        EXPECT_TRUE(near(rig->eyeballL->position(), rest));
        EXPECT_EQ(rig->eyeCloseL->numberOfRunningActions(), blinks);
        EXPECT_EQ(rig->eyeCloseR->numberOfRunningActions(), blinks);
        // The dress is a child of the body container, so a second one would raise this count.
        EXPECT_EQ(rig->bodyLayer->children().size(), bodyChildren) << "one dress";
        EXPECT_TRUE(near(rig->restPositions[RigPart::Nose], {1, 2}));
    }
}

TEST_F(RigExtrasTest, IdleBlinkStartsThreeSecondsInAndLeavesImageFive) {
    // The eating race has no expressions, so only the blink moves its lids.
    auto* race = openGame<EatingCompition_PlayArea>(GameKind::EatingCompition);
    ASSERT_NE(race, nullptr);
    // Times are absolute on the test clock. 2.95 s is just before the start, 3.3 s is inside the
    // blink and 3.7 s is after its end.
    runUntil(2.95);
    EXPECT_EQ(imageOf(race->eyeCloseL), "EC_Char1_EyeClose_L_1.png");
    EXPECT_EQ(imageOf(race->eyeCloseR), "EC_Char1_EyeClose_R_1.png");
    runUntil(3.3);
    // Asks only that image 1 has gone, not which image has replaced it, so the check does not hang
    // on the exact frame timing.
    EXPECT_NE(imageOf(race->eyeCloseL), "EC_Char1_EyeClose_L_1.png");
    runUntil(3.7);
    EXPECT_EQ(imageOf(race->eyeCloseL), "EC_Char1_EyeClose_L_5.png");
    EXPECT_EQ(imageOf(race->eyeCloseR), "EC_Char1_EyeClose_R_5.png");
}

} // namespace
