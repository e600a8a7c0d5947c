/*
 * Drives the splash scene with scripted fingers and the back key, and reads the result from the
 * event log, the recorded Java calls and the running scene's name. The fixture runs a fresh splash
 * and then clears the log, so a test sees only the lines it causes itself. Log lines appear during
 * the touch call, while the name is checked after a further step, once the scene change has taken
 * effect.
 */
#include "ShellTestSupport.h"

#include "engine/scene/Sprite.h"
#include "shell/SplashActivity.h"

namespace {

using shelltest::ShellFixture;

// The play picture's centre; its box is the only touch target.
constexpr engine::Point kPlay{398, 177};
// Far from the play picture: a touch that starts here still opens the title if it ends on the
// picture.
constexpr engine::Point kOutside{100, 900};

class SplashActivityTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        runScene(SplashActivity::scene());
        clearEvents();
    }
    SplashActivity* splash() const { return runningLayer<SplashActivity>(); }
};

TEST_F(SplashActivityTest, BuildsBothPicturesAndHidesThePromotion) {
    clearEvents();
    bridge().clear();
    engine::Director::shared().replaceScene(SplashActivity::scene());
    // Checked before any step, so the one call must come from building or replacing the scene, not
    // from its first frame.
    EXPECT_EQ(bridge().calls().size(), 1u);
    EXPECT_EQ(bridge().calls().front().call.method, "hideMore");
    // The splash sends no screen view.
    EXPECT_TRUE(eventsStartingWith("java analytics").empty());
    step();
    ASSERT_NE(splash(), nullptr);
    EXPECT_EQ(splash()->playPicture()->position(), kPlay);
    EXPECT_EQ(splash()->playPicture()->scaleX(), 1.0f);
    EXPECT_EQ(splash()->children().size(), 2u);
    EXPECT_EQ(splash()->children().back().get(), splash()->playPicture());
}

TEST_F(SplashActivityTest, TouchEndingOnThePlayPictureStartsTheMusicAndOpensTheTitle) {
    Sound_Check = 0; // the music starts at 10.0 whatever the switch holds
    down(kOutside);
    move({300, 400});
    up(kPlay);
    const std::vector<std::string> expected = {
        "audio music play \"GP_BG.m4a\" loop=1",
        "audio music volume 10.00",
        "log method called",
        "log ccp(POSX*398,POSY*177)",
    };
    // The title's layer is built inside the same callback, between the
    // volume and the log lines.
    EXPECT_TRUE(eventsInOrder(expected));
    // Play and volume are the two music lines; a third would mean that the title had touched the
    // music as well.
    EXPECT_EQ(eventsStartingWith("audio music").size(), 2u);
    step();
    EXPECT_EQ(runningSceneName(), "HelloWorld");
}

TEST_F(SplashActivityTest, TwoFingersLiftedOnThePlayPictureInOneFrameOpenOneTitle) {
    down(kPlay, 1);
    down(kPlay, 2);
    up(kPlay, 1);
    up(kPlay, 2);
    // The title sends one screen view as it is built, so this count shows how many titles the two
    // lifts made.
    EXPECT_EQ(eventsStartingWith("java analytics sendScreen").size(), 1u);
    EXPECT_EQ(eventsStartingWith("audio music play").size(), 1u);
    step();
    EXPECT_EQ(runningSceneName(), "HelloWorld");
}

TEST_F(SplashActivityTest, TouchLeavingThePlayPictureOnlyLogsItsPosition) {
    down(kPlay);
    up({100, 90});
    EXPECT_EQ(events(), (std::vector<std::string>{"log ccp(POSX*100,POSY*90)"}));
    EXPECT_EQ(splash()->touchPoint(), engine::Point(100, 90));
    // 120 frames are two seconds, time enough for a late scene change to show.
    step(120);
    EXPECT_EQ(runningSceneName(), "SplashActivity");
    EXPECT_TRUE(audio().musicFile().empty());
}

TEST_F(SplashActivityTest, BackKeyOnlyMakesTheBridgesBackKeyCall) {
    backKey();
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[0], "log Open Web View......");
    EXPECT_EQ(bridge().calls().back().call.method, "getInstance");
    EXPECT_EQ(events()[2], "log Back Key Click");
    step(600);
    EXPECT_EQ(runningSceneName(), "SplashActivity");
}

} // namespace
