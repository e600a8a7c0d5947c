/*
 * Passes frames, touches, the back key and pause or resume from a host to the shared Director and
 * Application. The JNI entries at the end drop their two JNI arguments and call a function above,
 * so they hold no logic of their own. The only state kept here is the frame clock and the start
 * time of the last timed frame, which together decide how much time a timed frame gives the
 * director. No lock guards them, so frames, pause, resume and setFrameClock belong on one thread.
 */
#include "engine/platform/EngineNatives.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace engine::natives {

namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Never empty, since setFrameClock replaces an empty function with monotonicSeconds;
// renderTimedFrame calls it unchecked.
std::function<double()> g_frameClock = monotonicSeconds;
// When the previous timed frame began; none before the first and after a pause.
std::optional<double> g_lastFrameSeconds;

} // namespace

void renderFrame() {
    Director& director = Director::shared();
    // Reads no clock and leaves g_lastFrameSeconds alone, so the step does not depend on how long
    // drawing took.
    director.mainLoop(director.animationInterval());
}

void renderTimedFrame() {
    Director& director = Director::shared();
    const double now = g_frameClock();
    double frameSeconds = director.animationInterval();
    // With a previous start of 10.00 and now at 10.25, the difference of 0.25 is cut to 0.1. A
    // clock that steps back gives 0, not a negative time.
    if (g_lastFrameSeconds) frameSeconds = std::clamp(now - *g_lastFrameSeconds, 0.0, kMaxFrameSeconds);
    // Set before mainLoop, so a reset made during the frame is not overwritten. It keeps the
    // unclamped time, so what the clamp cut off is dropped and not carried into the next frame.
    g_lastFrameSeconds = now;
    director.mainLoop(frameSeconds);
}

void setFrameClock(std::function<double()> clockSeconds) {
    g_frameClock = clockSeconds ? std::move(clockSeconds) : std::function<double()>(monotonicSeconds);
    // Two clocks need not count from the same zero, so a difference taken across them would mean
    // nothing.
    g_lastFrameSeconds.reset();
}

void touchBegan(int id, float x, float y) {
    Director::shared().touchInput().begin(id, Point(x, y));
}

void touchMoved(int id, float x, float y) {
    Director::shared().touchInput().move(id, Point(x, y));
}

void touchEnded(int id, float x, float y) {
    Director::shared().touchInput().end(id, Point(x, y));
}

void touchCancelled(int id, float x, float y) {
    Director::shared().touchInput().cancel(id, Point(x, y));
}

void backKey() {
    Director::shared().keypadDispatcher().dispatchBackKey();
}

void pause() {
    // Comes before the application check, so the time is forgotten even when no application gets
    // the call.
    g_lastFrameSeconds.reset();
    Application* app = Application::shared();
    if (!app) {
        log("Pause before the application exists: ignored");
        return;
    }
    app->applicationDidEnterBackground();
}

void resume() {
    // Needed besides the reset in pause: a timed frame drawn while paused would have set the time
    // again.
    g_lastFrameSeconds.reset();
    Application* app = Application::shared();
    if (!app) {
        log("Resume before the application exists: ignored");
        return;
    }
    app->applicationWillEnterForeground();
}

} // namespace engine::natives

extern "C" {

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeRender)(JNIEnv*, jobject) {
    engine::natives::renderTimedFrame();
}

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchBegan)(JNIEnv*, jobject, jint id, jfloat x, jfloat y) {
    engine::natives::touchBegan(id, x, y);
}

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchMoved)(JNIEnv*, jobject, jint id, jfloat x, jfloat y) {
    engine::natives::touchMoved(id, x, y);
}

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchEnded)(JNIEnv*, jobject, jint id, jfloat x, jfloat y) {
    engine::natives::touchEnded(id, x, y);
}

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchCancelled)(JNIEnv*, jobject, jint id, jfloat x, jfloat y) {
    engine::natives::touchCancelled(id, x, y);
}

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeBackKey)(JNIEnv*, jobject) {
    engine::natives::backKey();
}

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativePause)(JNIEnv*, jobject) {
    engine::natives::pause();
}

JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeResume)(JNIEnv*, jobject) {
    engine::natives::resume();
}

} // extern "C"
