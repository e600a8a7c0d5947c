// The title's settings panel on a bare title layer: its states, the sound
// switch and the share, with the save working and failing.

#include "ShellServicesFixture.h"

#include "engine/base/FileUtils.h"
#include "engine/menu/Menu.h"
#include "shell/Globals.h"
#include "shell/TitleSettingsPanel.h"
#include "support/TempDirTest.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Screen points (the panel menu sits at (0, 270)); the pictures are 96 wide.
constexpr engine::Point kGearScreen{70, 940};
// An open row spaces its buttons by picture width plus a gap of 15, so 96 + 15 = 111: sound sits
// at x 181 and share at x 292.
constexpr engine::Point kSoundOpenScreen{70 + 96 + 15, 940};
constexpr engine::Point kShareOpenScreen{70 + 2 * (96 + 15), 940};
// The gear's place in the menu's own coordinates: screen y 940 less the menu's y 270 gives 670.
constexpr engine::Point kGearInMenu{70, 670};
constexpr engine::Point kPlayMenuPoint{434, 300};

// Holds a plain layer in the title's role with a Play menu on it, and a panel built on both. The
// tests press the buttons through real touches, so a disabled item or a layer in the wrong place
// shows up as a press that does nothing.
class TitleSettingsPanelTest : public shelltest::ShellServicesFixture {
protected:
    void SetUp() override {
        ShellServicesFixture::SetUp();
        // Set before the panel is built, because the sound button takes its picture from this
        // global at that moment.
        Sound_Check = 1;
        title = startScene();
        title->setTouchEnabled(true);
        playMenu = engine::Menu::createWithItem(engine::MenuItemImage::create("Play.png", "Play.png"));
        playMenu->setPosition(kPlayMenuPoint);
        title->addChild(playMenu, 8);
        panel.create_SettingPanel(title, playMenu);
        step();
        // Drops the lines of the build, so that the first gear press is the first click a test
        // finds.
        events.clear();
    }
    void TearDown() override {
        ShellServicesFixture::TearDown();
        // The global outlives the test, and the sound test changes it; later tests in the same
        // process expect the sound on.
        Sound_Check = 1;
    }

    // Down, up and one frame at a screen point, as a finger.
    void tap(engine::Point screen) {
        // Touches count y from the top of the 1024-point view, so the gear's screen y 940 becomes
        // 84.
        const engine::Point view{screen.x, 1024.0f - screen.y};
        engine::TouchInput& input = engine::Director::shared().touchInput();
        input.begin(m_touchId, view);
        input.end(m_touchId, view);
        // A new id for each tap keeps it apart from the fingers before it.
        ++m_touchId;
        step();
    }

    // True as soon as one of the two is enabled. A false result therefore proves both locked, but
    // a true one does not prove both awake, so the tests check each item when they expect that.
    bool buttonsEnabled() const { return panel.panelSoundItem()->isEnabled() || panel.shareItem()->isEnabled(); }

    engine::Layer* title = nullptr;
    engine::Menu* playMenu = nullptr;
    TitleSettingsPanel panel;

private:
    int m_touchId = 1;
};

TEST_F(TitleSettingsPanelTest, BuildsClosedAtTheTopLeft) {
    EXPECT_EQ(panel.panelMenu()->position(), engine::Point(0, 270));
    EXPECT_EQ(panel.panelMenu()->zOrder(), 50000);
    EXPECT_EQ(panel.panelMenu()->parent(), title);
    // Closed, the two buttons lie exactly under the gear.
    for (engine::MenuItemImage* item : {panel.gearItem(), panel.panelSoundItem(), panel.shareItem()})
        EXPECT_EQ(item->position(), kGearInMenu);
    EXPECT_EQ(panel.gearItem()->tag(), 1000);
    EXPECT_EQ(panel.panelSoundItem()->tag(), 1002);
    EXPECT_EQ(panel.shareItem()->tag(), 1003);
    EXPECT_TRUE(panel.gearItem()->isEnabled());
    EXPECT_FALSE(buttonsEnabled());
    EXPECT_EQ(panel.panelOpen(), 0);
    // The gear is the last item, drawn over the two buttons under it.
    EXPECT_EQ(panel.panelMenu()->items().back(), panel.gearItem());
    EXPECT_EQ(panel.panelSoundItem()->describeContent(), "Menu_SoundOn.png");
}

TEST_F(TitleSettingsPanelTest, SoundPictureFollowsTheSwitchWhenBuilt) {
    Sound_Check = 0;
    TitleSettingsPanel rebuilt;
    rebuilt.create_SettingPanel(title, playMenu);
    EXPECT_EQ(rebuilt.panelSoundItem()->describeContent(), "Menu_SoundOff.png");
}

TEST_F(TitleSettingsPanelTest, GearOpensTheRowAndTheButtonsWakeAfterOneSecond) {
    tap(kGearScreen);
    EXPECT_EQ(panel.panelOpen(), 1);
    EXPECT_EQ(lines("audio effect play"),
              std::vector<std::string>{R"(audio effect play "BtnpressSound.m4a" loop=0 id=1)"});
    EXPECT_EQ(panel.clickEffectId(), 1u);

    // 0.9 s and then 0.2 s put the one-second wake-up between two checks, without relying on the
    // exact frame.
    advance(0.9);
    EXPECT_FALSE(buttonsEnabled());
    advance(0.2);
    EXPECT_TRUE(panel.panelSoundItem()->isEnabled());
    EXPECT_TRUE(panel.shareItem()->isEnabled());
    EXPECT_EQ(panel.panelSoundItem()->position(), engine::Point(70 + 111, 670));
    EXPECT_EQ(panel.shareItem()->position(), engine::Point(70 + 222, 670));
}

TEST_F(TitleSettingsPanelTest, SecondGearPressSendsTheButtonsBackWithoutEverEnablingThem) {
    tap(kGearScreen);
    advance(0.5);
    // Taken in the middle of the opening glide; it becomes the upper limit for the way back.
    const float halfwayX = panel.shareItem()->positionX();
    EXPECT_GT(halfwayX, 70.0f);
    tap(kGearScreen);
    EXPECT_EQ(panel.panelOpen(), 0);
    // The second click stops the first one.
    EXPECT_TRUE(hasLine("audio effect stop id=1"));
    EXPECT_EQ(panel.clickEffectId(), 2u);

    // 90 frames are 1.5 s. With the 0.5 s already gone, this runs well past the moment when the
    // first press would have woken the buttons, so a wake-up left pending would be caught here.
    for (int frame = 0; frame < 90; ++frame) {
        step();
        ASSERT_FALSE(buttonsEnabled()) << "frame " << frame;
        // They glide home from where they were.
        ASSERT_LE(panel.shareItem()->positionX(), halfwayX + 0.001f);
    }
    EXPECT_EQ(panel.panelSoundItem()->position(), kGearInMenu);
    EXPECT_EQ(panel.shareItem()->position(), kGearInMenu);

    // Opening again works as the first time.
    tap(kGearScreen);
    advance(1.1);
    EXPECT_TRUE(panel.shareItem()->isEnabled());
}

TEST_F(TitleSettingsPanelTest, SoundSwitchSilencesAndRestores) {
    tap(kGearScreen);
    advance(1.1);
    // The row must be open and awake first: the button is disabled until one second after the gear
    // press, and it is pressed at its open place, x 181.
    tap(kSoundOpenScreen);
    EXPECT_EQ(Sound_Check, 0);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio->effectsVolume(), 0.0f);
    EXPECT_EQ(panel.panelSoundItem()->describeContent(), "Menu_SoundOff.png");
    // Silenced, never paused.
    EXPECT_TRUE(lines("audio music pause").empty());

    tap(kSoundOpenScreen);
    EXPECT_EQ(Sound_Check, 1);
    EXPECT_EQ(audio->backgroundMusicVolume(), 10.0f);
    EXPECT_EQ(audio->effectsVolume(), 10.0f);
    EXPECT_EQ(panel.panelSoundItem()->describeContent(), "Menu_SoundOn.png");
}

// The share behaves the same whether the picture is written or not, except
// that only a written picture goes to the share sheet.
class TitleShareTest : public TitleSettingsPanelTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base builds the panel first; the writable path only has to be set before the share
    // press, which is when the picture is written. The directory made for the failing case bears
    // the picture's name, so opening that path as a file fails.
    void SetUp() override {
        TitleSettingsPanelTest::SetUp();
        m_dir = m_temp.path();
        ASSERT_FALSE(m_dir.empty());
        ASSERT_TRUE(engine::FileUtils::shared().setWritablePath(m_dir.string()));
        // A folder in the picture's place: no file can be written there.
        if (!saveWorks()) fs::create_directory(m_dir / "Image_Save.png");
    }
    bool saveWorks() const { return GetParam(); }
    fs::path picture() const { return m_dir / "Image_Save.png"; }

private:
    const runner::TempDir m_temp{"title-share"};
    fs::path m_dir;
};

TEST_P(TitleShareTest, CapturesHandsOverAndLocksTheButtonsForTwoSeconds) {
    tap(kGearScreen);
    advance(1.1);
    // Remembered from the gear press. The share plays its own click, and the panel must still hold
    // this id afterwards.
    const unsigned clickBefore = panel.clickEffectId();
    // From here on both records hold only what the share does, which is why the exact call lists
    // and counts below work.
    events.clear();
    java->clear();

    tap(kShareOpenScreen);

    if (saveWorks()) {
        EXPECT_TRUE(fs::is_regular_file(picture()));
        EXPECT_EQ(runner::seeThroughPixels(picture()), 0) << "the picture is opaque, as the screen";
        EXPECT_TRUE(hasLine("log Image Captured Successfully"));
        // The order matters: hideMore comes before the save call. In the failing case hideMore
        // still comes, but nothing is handed over.
        EXPECT_EQ(javaMethods(), (std::vector<std::string>{"hideMore", "SaveImageAndroidJNI"}));
        ASSERT_EQ(java->calls().size(), 2u);
        EXPECT_EQ(java->calls()[1].call.args, std::vector<engine::JavaArg>{std::string("Image_Save.png")});
    } else {
        EXPECT_TRUE(hasLine("log Image Capture Failed"));
        EXPECT_FALSE(hasLine("log Image Captured Successfully"));
        EXPECT_EQ(javaMethods(), std::vector<std::string>{"hideMore"});
    }
    // The same on both roads: a click whose id is not kept, the Play menu and
    // the panel back in place, the buttons and the layer's touch locked.
    EXPECT_EQ(lines("audio effect play").size(), 1u);
    EXPECT_TRUE(lines("audio effect stop").empty());
    EXPECT_EQ(panel.clickEffectId(), clickBefore);
    EXPECT_EQ(playMenu->position(), kPlayMenuPoint);
    EXPECT_TRUE(panel.gearItem()->isVisible());
    EXPECT_TRUE(panel.panelSoundItem()->isVisible());
    EXPECT_TRUE(panel.shareItem()->isVisible());
    EXPECT_EQ(panel.panelOpen(), 1);
    EXPECT_FALSE(buttonsEnabled());
    EXPECT_FALSE(title->isTouchEnabled());

    // The waits add up to 0.5 + 1.4 = 1.9 s, still locked, and then 2.0 s, when the buttons and
    // the layer's touch return. showMore has come by the first stop, long before the lock ends.
    advance(0.5);
    EXPECT_EQ(javaMethods().back(), "showMore");
    advance(1.4);
    EXPECT_FALSE(buttonsEnabled());
    EXPECT_FALSE(title->isTouchEnabled());
    advance(0.1);
    EXPECT_TRUE(panel.panelSoundItem()->isEnabled());
    EXPECT_TRUE(panel.shareItem()->isEnabled());
    EXPECT_TRUE(title->isTouchEnabled());
}

TEST_P(TitleShareTest, ClosingDuringTheLockCancelsTheWakeUp) {
    tap(kGearScreen);
    advance(1.1);
    tap(kShareOpenScreen);
    advance(0.5);
    // The gear still answers during the lock, as the layer's touch switch does not reach the
    // menu's items. This press comes 0.5 s into the two seconds.
    tap(kGearScreen);
    EXPECT_EQ(panel.panelOpen(), 0);
    // Runs to about 2.5 s after the share, past the end of the lock. The buttons' wake-up must be
    // gone by then, while the layer's touch has its own way back and must not be lost with it.
    advance(2.0);
    EXPECT_FALSE(buttonsEnabled());
    // The layer's own touch still comes back.
    EXPECT_TRUE(title->isTouchEnabled());
}

// Runs each share test twice, with false and with true; the function turns the value into a
// readable ending for the test's name.
INSTANTIATE_TEST_SUITE_P(SaveWorksOrFails, TitleShareTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Saved") : std::string("SaveFails");
                         });

} // namespace
