// The eyes and head follow the finger from the touch handlers and snap back
// when it lifts; the touch end re-arms the random expression.

#include "game/rig/RigFixture.h"

namespace {

using engine::Point;
using rigtest::near;

struct FollowCase {
    Point touch;
    Point eyeballOffset; // inside the face, from each eyeball's rest point
    Point faceLayer;
    Point backLayer;
};

// d = touch − (512, 512): eyeballs 0.025 d, face 0.01 d, back −0.01 d.
const FollowCase kFollowCases[] = {
    {{512, 512}, {0, 0}, {0, 0}, {0, 0}},
    {{0, 0}, {-12.8f, -12.8f}, {-5.12f, -5.12f}, {5.12f, 5.12f}},
    {{768, 1024}, {6.4f, 12.8f}, {2.56f, 5.12f}, {-2.56f, -5.12f}},
    {{384, 700}, {-3.2f, 4.7f}, {-1.28f, 1.88f}, {1.28f, -1.88f}},
};

class EyeFollowTest : public rigtest::RigFixture {
protected:
    void expectRest(const CharacterRig& rig) {
        EXPECT_TRUE(near(rig.eyeballL->position(), rig.restPositions[RigPart::EyeballL]));
        EXPECT_TRUE(near(rig.eyeballR->position(), rig.restPositions[RigPart::EyeballR]));
        EXPECT_TRUE(near(rig.faceLayer->position(), {0, 0}));
        EXPECT_TRUE(near(rig.backLayer->position(), {0, 0}));
    }
};

TEST_F(EyeFollowTest, TouchTakesTheFollowPoseAndItsEndTheRestPose) {
    auto* game = openGame<DressUp_PlayArea>(GameKind::DressUp);
    ASSERT_NE(game, nullptr);
    for (const FollowCase& c : kFollowCases) {
        SCOPED_TRACE(testing::Message() << "touch (" << c.touch.x << ", " << c.touch.y << ")");
        touchBegin(c.touch);
        EXPECT_TRUE(near(game->touchPoint, c.touch));
        EXPECT_EQ(game->eyeFollowEnabled, 1);
        EXPECT_FALSE(game->isScheduled(&DressUp_PlayArea::RandomExpression));
        EXPECT_TRUE(near(game->eyeballL->position(), game->restPositions[RigPart::EyeballL] + c.eyeballOffset));
        EXPECT_TRUE(near(game->eyeballR->position(), game->restPositions[RigPart::EyeballR] + c.eyeballOffset));
        EXPECT_TRUE(near(game->faceLayer->position(), c.faceLayer));
        EXPECT_TRUE(near(game->backLayer->position(), c.backLayer));
        // The body container and the other parts keep their places.
        EXPECT_TRUE(near(game->bodyLayer->position(), {0, 0}));
        EXPECT_TRUE(near(game->lips->position(), game->restPositions[RigPart::Lips]));
        step();

        touchEnd(c.touch);
        expectRest(*game);
        EXPECT_EQ(game->eyeFollowEnabled, 0);
        EXPECT_TRUE(game->isScheduled(&DressUp_PlayArea::RandomExpression));
        step();
    }
}

TEST_F(EyeFollowTest, MovesFollowOnlyWhileTheFlagIsSet) {
    auto* game = openGame<DressUp_PlayArea>(GameKind::DressUp);
    ASSERT_NE(game, nullptr);
    touchBegin({512, 512});
    step();
    touchMove({0, 0});
    EXPECT_TRUE(near(game->faceLayer->position(), {-5.12f, -5.12f}));
    step();

    // An expression clears the flag during the touch: the pose stays put, and
    // the end skips the restore but still re-arms.
    game->eyeFollowEnabled = 0;
    touchMove({768, 1024});
    EXPECT_TRUE(near(game->faceLayer->position(), {-5.12f, -5.12f}));
    step();
    touchEnd({768, 1024});
    EXPECT_TRUE(near(game->faceLayer->position(), {-5.12f, -5.12f}));
    EXPECT_TRUE(near(game->backLayer->position(), {5.12f, 5.12f}));
    EXPECT_EQ(game->eyeFollowEnabled, 0);
    EXPECT_TRUE(game->isScheduled(&DressUp_PlayArea::RandomExpression));
}

TEST_F(EyeFollowTest, EatingRaceFollowsOnlyWhileNoFruitLiesOnThePlate) {
    auto* race = openGame<EatingCompition_PlayArea>(GameKind::EatingCompition);
    ASSERT_NE(race, nullptr);
    touchBegin({0, 0});
    EXPECT_TRUE(near(race->faceLayer->position(), {-5.12f, -5.12f}));
    EXPECT_TRUE(near(race->backLayer->position(), {5.12f, 5.12f}));
    step();
    touchMove({768, 1024});
    EXPECT_TRUE(near(race->faceLayer->position(), {2.56f, 5.12f}));
    step();

    // The fruit lands on the plate: the pose of that touch stays.
    race->fruitOnPlate = true;
    touchEnd({768, 1024});
    EXPECT_TRUE(near(race->faceLayer->position(), {2.56f, 5.12f}));
    step();
    touchBegin({0, 0});
    EXPECT_TRUE(near(race->faceLayer->position(), {2.56f, 5.12f}));
    step();

    race->fruitOnPlate = false;
    touchEnd({0, 0});
    expectRest(*race);
    EXPECT_EQ(race->eyeFollowEnabled, 0);
}

} // namespace
