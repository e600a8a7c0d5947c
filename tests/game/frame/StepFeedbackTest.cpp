// What the guided games share: the pop, the step's particles and sound, the
// refusal, the time bonus with its praise, the world their tables read, and
// a cancelled touch taken as an ended one.

#include "FrameFixture.h"

#include "care/Germs_PlayArea.h"
#include "engine/actions/Actions.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "frame/StepFeedback.h"
#include "sports/Rugby_PlayArea.h"

using engine::Point;
using frametest::FrameFixture;

namespace {

// Opens a play area for each test, acts on it through the shared helpers and reads back sprite
// state and the recorded event lines. clearEvents() comes before the action under test, so what
// opening the game played or logged doesn't count. Where a helper picks at random, the draws are
// queued first, and step(n) moves the manual clock n frames so that actions can play out.
class StepFeedbackTest : public FrameFixture {};

TEST_F(StepFeedbackTest, PopPulseReplacesRunningActionsAndSettlesAtScaleOne) {
    PlayArea* game = open(GameKind::Germs);
    engine::Sprite* thumb = engine::Sprite::create("Hand_Hint.png");
    game->addChild(thumb, 5);
    thumb->runAction(engine::MoveTo::create(5.0f, Point(700, 700)));
    PopPulse(thumb);
    EXPECT_EQ(thumb->numberOfRunningActions(), 1u);
    step(12); // 0.2 s: the grow ends at 1.2 (the back-out ease lands on its target)
    EXPECT_NEAR(thumb->scale(), 1.2f, 0.05f);
    // Frames 13 to 19 take the clock to about 0.32 s, by when the shrink back to 1.0 has ended and
    // left no action behind.
    step(7);
    EXPECT_FLOAT_EQ(thumb->scale(), 1.0f);
    EXPECT_EQ(thumb->numberOfRunningActions(), 0u);
    EXPECT_EQ(thumb->position(), Point(0, 0)); // the move was stopped
}

TEST_F(StepFeedbackTest, StepSuccessAddsParticlesAndPlaysOneOfTwoSounds) {
    PlayArea* game = open(GameKind::Germs);
    clearEvents();
    // The two queued draws choose the sounds in call order: 0 gives Particle_Sound1, 1 gives
    // Particle_Sound2.
    random->push(0);
    random->push(1);
    engine::ParticleSystem* first = StepSuccess(game, "Complette_Particals.plist", Point(384, 350), 30);
    engine::ParticleSystem* second = StepSuccess(game, "Complette_Particals.plist", Point(10, 20), 12);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->parent(), game);
    EXPECT_EQ(first->position(), Point(384, 350));
    EXPECT_EQ(first->zOrder(), 30);
    EXPECT_FLOAT_EQ(first->scale(), 1.0f);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Particle_Sound1.m4a", "Particle_Sound2.m4a"}));

    // A file that can't be read still gives the sound, and no node.
    clearEvents();
    EXPECT_EQ(StepSuccess(game, "No_Such_Particals.plist", Point(1, 1), 1), nullptr);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Particle_Sound1.m4a"}));
}

TEST_F(StepFeedbackTest, RefusalPutsTheToolBackAndPops) {
    PlayArea* game = open(GameKind::Germs);
    engine::Sprite* spray = engine::Sprite::create("Hand_Hint.png");
    game->addChild(spray, 10);
    spray->setPosition(Point(500, 500));
    spray->runAction(engine::MoveTo::create(2.0f, Point(600, 600)));
    clearEvents();
    StepRefusal(spray, Point(250, 830));
    EXPECT_EQ(spray->position(), Point(250, 830));
    // Half a second is a quarter of the 2 s move. Had the refusal left it running, the spray would
    // have drifted from (250, 830) towards (600, 600) by now.
    step(30);
    EXPECT_EQ(spray->position(), Point(250, 830));
    EXPECT_FLOAT_EQ(spray->scale(), 1.0f);
    // Without a tool only the sound plays, which accounts for the second Refuse_Action line.
    StepRefusal();
    EXPECT_EQ(effects(), (std::vector<std::string>{"Refuse_Action.m4a", "Refuse_Action.m4a"}));
}

TEST_F(StepFeedbackTest, TimeBonusByTheSecondsLeftWithItsPraise) {
    struct Case {
        int secondsLeft;
        int scoreBefore;
        PlayArea::BonusPraise praise;
        int scoreAfter;
        bool praised;
    };
    // The rows sit at the edges of the bands: 61 s adds 50, 60 and 41 add 30, 40 and 0 add 10.
    // Praise goes by the score after the bonus: 10 + 30 = 40 divides by 20 and is praised, while 3
    // + 10 = 13 is praised only under Always.
    const Case cases[] = {
        {61, 0, PlayArea::BonusPraise::MultipleOf20Or15, 50, false},
        {60, 0, PlayArea::BonusPraise::MultipleOf20Or15, 30, true},  // 30 is a multiple of 15
        {41, 10, PlayArea::BonusPraise::MultipleOf20Or15, 40, true}, // 40 is a multiple of 20
        {40, 0, PlayArea::BonusPraise::MultipleOf20Or15, 10, false},
        {0, 3, PlayArea::BonusPraise::MultipleOf20Or15, 13, false},
        {0, 3, PlayArea::BonusPraise::Always, 13, true},
    };
    for (const Case& c : cases) {
        PlayArea* game = open(GameKind::Germs);
        game->secondsLeft = c.secondsLeft;
        game->score = c.scoreBefore;
        clearEvents();
        game->TimeBonus(c.praise);
        EXPECT_EQ(game->score, c.scoreAfter) << c.secondsLeft;
        EXPECT_EQ(game->scoreLabel->string(), std::to_string(c.scoreAfter));
        EXPECT_EQ(effects().size(), c.praised ? 1u : 0u) << c.secondsLeft << " " << c.scoreBefore;
    }
}

TEST_F(StepFeedbackTest, WorldOutsideOneToFourPlaysWorldOneWithALogLine) {
    PlayArea* game = open(GameKind::Germs, 3);
    EXPECT_EQ(game->world(), 3);
    // Changed after the game was opened in world 3: world() follows the global at each call and
    // keeps no copy from the opening.
    Char_Selection_Global = 7;
    clearEvents();
    EXPECT_EQ(game->world(), 1);
    EXPECT_EQ(lines("log "), (std::vector<std::string>{"log World 7 is outside 1-4; playing world 1"}));
}

TEST_F(StepFeedbackTest, CancelledTouchEndsLikeALiftedOneOutsideTheSports) {
    auto* germs = static_cast<Germs_PlayArea*>(open(GameKind::Germs));
    germs->setTouchEnabled(true);
    engine::TouchInput& input = engine::Director::shared().touchInput();
    input.begin(1, Point(384, 300));
    step();
    EXPECT_EQ(germs->eyeFollowEnabled, 1);
    EXPECT_FALSE(germs->isScheduled(&Germs_PlayArea::RandomExpression));
    input.cancel(1, Point(384, 300));
    // No frame passes between the cancel and these checks, so the touch has to end within the
    // cancel call itself.
    EXPECT_EQ(germs->eyeFollowEnabled, 0);
    EXPECT_TRUE(germs->isScheduled(&Germs_PlayArea::RandomExpression));
}

} // namespace
