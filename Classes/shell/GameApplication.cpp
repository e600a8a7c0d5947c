/*
 * Starts the game and keeps animation and sound in line with the app's moves between foreground
 * and background. Launch prepares the director and the view, resets two stored banner settings and
 * runs the splash scene. Going to the background stops the animation and sets both volumes to 0;
 * coming back restarts it and restores the volumes if Sound_Check is 1.
 */
#include "shell/GameApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/store/SettingsStore.h"
#include "shell/BuildSettings.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/SplashActivity.h"

// Defined here, with the launch, as the share capture expects.
engine::Size My_ScreenSize;

namespace {

constexpr engine::Size kDesignResolution{768.0f, 1024.0f};
constexpr double kAnimationIntervalSeconds = 1.0 / 60.0;
// The volume both channels come back to in the foreground.
constexpr float kSoundOnVolume = 10.0f;

} // namespace

bool GameApplication::applicationDidFinishLaunching() {
    GoogleAnalytics::setTrackerWithTrackingId(shell::kAnalyticsTrackingId);

    engine::Director& director = engine::Director::shared();
    director.setProjection2D();
    director.setOpenGLView(&engine::View::shared());
    // ExactFit stretches 768 x 1024 over the whole view, so on other screen shapes the x and y
    // scales differ.
    engine::View::shared().setDesignResolutionSize(kDesignResolution, engine::ResolutionPolicy::ExactFit);
    director.setDisplayStats(false);
    director.setAnimationInterval(kAnimationIntervalSeconds);

    // The banner room starts over at every launch.
    engine::SettingsStore& store = engine::settingsStore();
    // Written before the first scene runs, so no scene reads the values left by the last launch.
    store.setFloat("Scale_Ratio", 1.0f);
    store.flush();
    store.setBool("Ad_Gravity_Bottom", false);
    store.flush();

    director.runWithScene(SplashActivity::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    engine::AudioEngine& audio = engine::audioEngine();
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(0.0f);
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director& director = engine::Director::shared();
    director.stopAnimation();
    director.resume();
    director.startAnimation();
    // With another value, both volumes stay at the 0 set on the way to the background.
    if (Sound_Check == 1) {
        engine::AudioEngine& audio = engine::audioEngine();
        audio.setBackgroundMusicVolume(kSoundOnVolume);
        audio.setEffectsVolume(kSoundOnVolume);
    }
}
