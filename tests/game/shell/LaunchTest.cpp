/*
 * Launches the shell application through the renderer's entry and checks its first scene, its
 * stored settings and its moves to the background and back. The application object outlives a
 * single test while the director is reset before each one, so the fixture's `application()`
 * decides whether to create the application or only launch it again. Tests then call the entry,
 * the application's steps or the engine natives, and read the outcome from the director, the
 * recorded event lines, the store and the audio engine.
 */
#include "ShellTestSupport.h"

#include "engine/platform/EngineNatives.h"
#include "shell/BuildSettings.h"
#include "shell/GameApplication.h"
#include "shell/NativeEntry.h"
#include "shell/SplashActivity.h"

namespace {

using shelltest::ShellFixture;

class LaunchTest : public ShellFixture {
protected:
    // The base step must come first: it installs the recording services and prepares the engine,
    // and the reset then takes the view away again, which is what `application()` looks for.
    void SetUp() override {
        ShellFixture::SetUp();
        // As at process start: the director has no GL view yet.
        engine::Director::shared().reset();
    }

    // The application of this process, launched: by the renderer's first
    // call when there is none yet, else (tests run in one process) by its
    // launch step on the reset director.
    GameApplication& application() {
        // There are three cases: no application yet, so the entry creates and launches one; an
        // application without a view, so only its launch step runs; both present, so nothing is
        // done. The last case occurs in the second round of the background test's loop.
        if (!engine::Application::shared()) {
            RendererInitEntry(nullptr, nullptr, 768, 1024);
        } else if (!engine::Director::shared().openGLView()) {
            // This path bypasses the entry, which otherwise passes on the frame size, so the size
            // has to be set before the launch step.
            engine::View::shared().setFrameSize({768, 1024});
            engine::Application::shared()->applicationDidFinishLaunching();
        }
        auto* app = dynamic_cast<GameApplication*>(engine::Application::shared());
        EXPECT_NE(app, nullptr);
        return *app;
    }
    // The event lines of the Java calls and the store.
    std::vector<std::string> callAndStoreEvents() const {
        std::vector<std::string> lines;
        // rfind with position 0 can match only at the start of the line, so a "platform-log" line
        // that mentions java is left out.
        for (const std::string& line : events())
            if (line.rfind("java ", 0) == 0 || line.rfind("store ", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(LaunchTest, FirstRendererCallLaunchesInOrderAndRunsTheSplash) {
    // An application left by an earlier test would send the entry down its later-call path, and
    // the first launch could not be observed.
    if (engine::Application::shared()) GTEST_SKIP() << "needs a fresh process (ctest runs each test alone)";
    // Both values differ from what the launch writes (1 and false), so a launch that left them
    // alone would be noticed; clearing the events then drops the lines of these two writes.
    store().setFloat("Scale_Ratio", 0.5f);
    store().setBool("Ad_Gravity_Bottom", true);
    clearEvents();

    // The frame differs from the 768 by 1024 design, so the checks below can tell frame size from
    // design size.
    RendererInitEntry(nullptr, nullptr, 1080, 1920);

    engine::Director& director = engine::Director::shared();
    ASSERT_NE(dynamic_cast<GameApplication*>(engine::Application::shared()), nullptr);
    EXPECT_TRUE(engine::Application::shared()->hasLaunched());
    EXPECT_EQ(engine::View::shared().frameSize(), engine::Size(1080, 1920));
    EXPECT_EQ(director.openGLView(), &engine::View::shared());
    EXPECT_EQ(engine::View::shared().designResolutionSize(), engine::Size(768, 1024));
    EXPECT_EQ(director.winSize(), engine::Size(768, 1024));
    EXPECT_TRUE(director.isProjection2D());
    EXPECT_FALSE(director.isDisplayingStats());
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60.0);

    // The banner keys start over whatever the last run stored.
    EXPECT_EQ(callAndStoreEvents(),
              (std::vector<std::string>{
                  "java analytics setTrackerWithTrackingId (Ljava/lang/String;)V \"" +
                      std::string(shell::kAnalyticsTrackingId) + "\"",
                  "store set Scale_Ratio float 1",
                  "store flush",
                  "store set Ad_Gravity_Bottom bool false",
                  "store flush",
                  "java main-activity hideMore ()L" + std::string(shell::kMainActivityClass) + ";",
              }));
    // The fallbacks are the opposite of the expected values, so a missing key fails here instead
    // of passing by default.
    EXPECT_FLOAT_EQ(store().getFloat("Scale_Ratio", 0.0f), 1.0f);
    EXPECT_FALSE(store().getBool("Ad_Gravity_Bottom", true));

    step();
    EXPECT_EQ(runningSceneName(), "SplashActivity");
    EXPECT_EQ(My_ScreenSize, engine::Size(0, 0));
}

TEST_F(LaunchTest, LaterRendererCallRebuildsGlStateAndCreatesNothing) {
    GameApplication& app = application();
    step();
    engine::Scene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    // This copy is compared after the second entry call, to show that the launch's resets of the
    // banner keys are not repeated.
    const auto storedBefore = store().entries();
    clearEvents();

    RendererInitEntry(nullptr, nullptr, 768, 1024);
    step(3);

    EXPECT_EQ(engine::Application::shared(), &app);
    EXPECT_EQ(runningScene(), scene);
    EXPECT_EQ(engine::Director::shared().glDefaultsApplied(), 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"notification event_come_to_foreground"}));
    EXPECT_EQ(store().entries(), storedBefore);
    EXPECT_EQ(My_ScreenSize, engine::Size(0, 0));
}

// One round of the background test: the value of the sound switch, and the volume expected for
// both music and effects after the return.
struct SoundSwitchCase {
    int soundCheck;
    float volumeAfterReturn;
};

TEST_F(LaunchTest, BackgroundSilencesAndForegroundRestoresOnlyWithSoundOn) {
    for (const SoundSwitchCase& c : {SoundSwitchCase{1, 10.0f}, SoundSwitchCase{0, 0.0f}}) {
        SCOPED_TRACE(c.soundCheck);
        GameApplication& app = application();
        Sound_Check = c.soundCheck;
        audio().playBackgroundMusic("GP_BG.m4a", true);
        audio().setBackgroundMusicVolume(10.0f);
        audio().setEffectsVolume(10.0f);
        // The play line recorded just above must go, or the check for no "audio music play" lines
        // at the end of the round would fail.
        clearEvents();

        app.applicationDidEnterBackground();
        EXPECT_FALSE(engine::Director::shared().isAnimating());
        EXPECT_EQ(audio().backgroundMusicVolume(), 0.0f);
        EXPECT_EQ(audio().effectsVolume(), 0.0f);
        // Silenced, neither paused nor stopped.
        EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);

        // Entering the background has already stopped the animation; the extra pause shows that
        // the return also lifts a paused director.
        engine::Director::shared().pause();
        app.applicationWillEnterForeground();
        EXPECT_TRUE(engine::Director::shared().isAnimating());
        EXPECT_FALSE(engine::Director::shared().isPaused());
        // With the switch at 1 both volumes come back to 10; with 0 they stay at the 0 set on
        // entering the background.
        EXPECT_EQ(audio().backgroundMusicVolume(), c.volumeAfterReturn);
        EXPECT_EQ(audio().effectsVolume(), c.volumeAfterReturn);
        EXPECT_EQ(audio().musicState(), engine::MusicState::Playing);
        EXPECT_TRUE(eventsStartingWith("audio music play").empty());
        EXPECT_TRUE(eventsStartingWith("audio music pause").empty());
        EXPECT_TRUE(eventsStartingWith("audio music stop").empty());
    }
}

TEST_F(LaunchTest, EngineNativesReachTheApplicationSteps) {
    application();
    // The natives take no argument and work on the shared application, so it is launched first.
    // Nothing in this test sets a volume, so the 10 read after `resume` does not come from the
    // test itself.
    Sound_Check = 1;
    engine::natives::pause();
    EXPECT_EQ(audio().effectsVolume(), 0.0f);
    engine::natives::resume();
    EXPECT_EQ(audio().effectsVolume(), 10.0f);
}

} // namespace
