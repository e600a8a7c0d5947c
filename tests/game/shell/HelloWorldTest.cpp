/*
 * Follows the title screen along its timeline: the back key wakes after one second, the Play
 * button appears after two, the title comes to rest by about three and is read aloud at about
 * four. SetUp queues the Play button's two random pauses and then runs the scene, so each test
 * starts at time zero with a known wobble. Tests move time to a chosen stage, clear the recorded
 * events, act, and check nodes, sound and scene. Later times add up from SetUp.
 */
#include "ShellTestSupport.h"

#include "engine/menu/Menu.h"
#include "shell/BuildSettings.h"
#include "shell/HelloWorld.h"

namespace {

using shelltest::ShellFixture;

constexpr engine::Point kTitleRest{384, 675};
constexpr engine::Point kPlay{434, 300};
const std::string kTitleVoice = "audio effect play \"GP_Title.m4a\" loop=0";

class HelloWorldTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The Play button's wobble pauses: 2 s and 2 s.
        random().push(0);
        // Both draws must be queued before the scene is built, because building it starts the
        // wobble that takes them.
        random().push(0);
        runScene(HelloWorld::scene());
    }
    HelloWorld* title() const { return runningLayer<HelloWorld>(); }
    std::size_t titleVoices() const {
        std::size_t n = 0;
        for (const std::string& line : events())
            if (line.rfind(kTitleVoice, 0) == 0) ++n;
        return n;
    }
};

TEST_F(HelloWorldTest, BuildSendsItsScreenViewAndAllowsThePromotions) {
    // The tail of a JNI call line: no arguments, and the main activity's class as the return type.
    const std::string instance = std::string(" ()L") + shell::kMainActivityClass + ";";
    EXPECT_TRUE(eventsInOrder({
        "platform-log GoogleAnalyticsJni D called",
        "java analytics sendScreen (Ljava/lang/String;)V \"Grubblestomps_HelloWorld\"",
        "java main-activity showMore" + instance,
        "java main-activity mainScreenTrue" + instance,
    }));
    ASSERT_NE(title(), nullptr);
    // Before its first frame the title waits above the top edge.
    engine::Scene* fresh = HelloWorld::scene();
    EXPECT_EQ(dynamic_cast<HelloWorld*>(fresh->children().front().get())->titleMenu()->position(),
              engine::Point(384, 1435));
    EXPECT_EQ(title()->playMenu()->position(), kPlay);
    EXPECT_EQ(title()->playItem()->tag(), HelloWorld::playTag);
    EXPECT_EQ(title()->playMenu()->zOrder(), 8);
    EXPECT_EQ(title()->soundItem()->tag(), HelloWorld::soundTag);
    // The sound menu is placed far off screen, where no tap can reach it, so its action is called
    // directly in a test below.
    EXPECT_EQ(title()->soundMenu()->position(), engine::Point(100000000, 100000000));
    EXPECT_NE(title()->backgroundParticles(), nullptr);
}

TEST_F(HelloWorldTest, TimelineTitleFallsBackKeyWakesPlayShowsVoiceReads) {
    HelloWorld* layer = title();
    EXPECT_GT(layer->titleMenu()->positionY(), 1400.0f) << "it starts above the top edge";
    EXPECT_EQ(layer->playItem()->scaleX(), 0.0f);

    advance(0.9);
    clearEvents();
    backKey();
    EXPECT_TRUE(events().empty()) << "the back key is off for the first second";

    advance(0.2);
    backKey();
    EXPECT_TRUE(eventsInOrder({"log Open Web View......", "log Back Key Click"}));
    EXPECT_EQ(runningSceneName(), "HelloWorld");

    advance(0.8); // 1.9 s: still waiting for its first squash
    EXPECT_EQ(layer->playItem()->scaleX(), 0.0f);
    // 2.15 s is nine frames after the 2 s pause, when the first squash has brought the vertical
    // scale to about 1.
    advance(0.25);
    EXPECT_GT(layer->playItem()->scaleY(), 0.5f);

    advance(0.9); // 3.05 s
    EXPECT_NEAR(layer->titleMenu()->positionX(), kTitleRest.x, 1e-3);
    EXPECT_NEAR(layer->titleMenu()->positionY(), kTitleRest.y, 1e-3);

    // The scheduled reading falls between 3.85 s and 4.15 s, so it is absent at this check and
    // present at the next.
    advance(0.8); // 3.85 s
    EXPECT_EQ(titleVoices(), 0u);
    advance(0.3);
    EXPECT_EQ(titleVoices(), 1u);
}

TEST_F(HelloWorldTest, TitleTapReadsItOnceAndRestsForTwoSeconds) {
    // Waits past the scheduled reading at about 4 s, so the voices counted below come from taps.
    advance(4.5);
    clearEvents();
    tap(kTitleRest);
    // A fatal check, since the next line would index an empty list if the tap had done nothing.
    ASSERT_GE(events().size(), 2u);
    EXPECT_EQ(events()[0], "audio effect stop-all");
    EXPECT_EQ(titleVoices(), 1u);
    EXPECT_FALSE(title()->titleItem()->isEnabled());

    advance(1.0);
    tap(kTitleRest);
    EXPECT_EQ(titleVoices(), 1u);

    // 1.0 + 1.1 = 2.1 s since the first tap, just past the two-second rest.
    advance(1.1);
    EXPECT_TRUE(title()->titleItem()->isEnabled());
    tap(kTitleRest);
    EXPECT_EQ(titleVoices(), 2u);
}

TEST_F(HelloWorldTest, EarlyTitleTapDoesNotCancelTheScheduledReading) {
    advance(1.0);
    clearEvents();
    // Called directly because the title is still falling and is not yet at its resting point.
    title()->Game_TitleAction();
    ASSERT_GE(events().size(), 2u);
    EXPECT_EQ(events()[0], "audio effect stop-all");
    EXPECT_EQ(titleVoices(), 1u);
    // Reaches 4.2 s, past the scheduled reading, which makes two voices with the one above.
    advance(3.2);
    EXPECT_EQ(titleVoices(), 2u);
}

TEST_F(HelloWorldTest, PlayClicksBouncesAndOpensTheMapAFrameLater) {
    // The button has zero scale until its 2 s pause ends, so the tap waits until it has grown.
    advance(3.0);
    clearEvents();
    tap(kPlay);
    EXPECT_EQ(eventsStartingWith("audio effect play \"BtnpressSound.m4a\"").size(), 1u);
    step();
    EXPECT_EQ(runningSceneName(), "HelloWorld");
    EXPECT_GT(title()->playItem()->numberOfRunningActions(), 1u) << "the bounce runs beside the wobble";
    step();
    EXPECT_EQ(runningSceneName(), "GP_Map");
}

struct SoundImageCase {
    int soundCheck;
    const char* image;
};

TEST_F(HelloWorldTest, SoundItemPictureFollowsTheSwitchAtEveryBuild) {
    for (const SoundImageCase& c : {SoundImageCase{1, "SoundOn.png"}, SoundImageCase{0, "SoundOff.png"}}) {
        // Must be set before the scene is built, because the picture is chosen then.
        Sound_Check = c.soundCheck;
        runScene(HelloWorld::scene());
        EXPECT_EQ(title()->soundItem()->describeContent(), c.image) << c.soundCheck;
    }
}

TEST_F(HelloWorldTest, OffScreenSoundActionTogglesTheOldWay) {
    // Music has to be playing first, or there would be nothing for the switch to pause and resume.
    audio().playBackgroundMusic("GP_BG.m4a", true);
    title()->SoundAction();
    EXPECT_EQ(Sound_Check, 0);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Paused);
    EXPECT_EQ(audio().effectsVolume(), 0.0f);
    EXPECT_EQ(title()->soundItem()->describeContent(), "SoundOff.png");

    title()->SoundAction();
    EXPECT_EQ(Sound_Check, 1);
    EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
    // Switching on restores different levels: effects at 1.0 and music at 0.2.
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.2f);
    EXPECT_EQ(title()->soundItem()->describeContent(), "SoundOn.png");
}

TEST_F(HelloWorldTest, TouchesOnlyStoreTheirPointInGlCoordinates) {
    // Past the scheduled reading, so its voice line can't land in the event list that must stay
    // empty.
    advance(4.5);
    clearEvents();
    tap({700, 100});
    EXPECT_EQ(title()->touchPoint(), engine::Point(700, 100));
    EXPECT_TRUE(events().empty());
}

} // namespace
