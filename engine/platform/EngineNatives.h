#pragma once

// The engine renderer's natives: what the Java renderer calls on its GL
// thread, and what the desktop and headless hosts call directly, so every
// host takes one road into the engine.
//
// The JNI names belong to the Java class the build names (see
// cmake/EngineNatives.cmake), mangled at configure time into
// engine/platform/EngineRendererJni.h. The natives, static or instance (the
// second JNI argument is not used):
//
//   nativeInit(int width, int height)      the application's renderer entry
//   nativeRender()                         one frame, of the real time since the last
//   nativeTouchBegan(int id, float x, float y)   view pixels, origin top-left
//   nativeTouchMoved / nativeTouchEnded / nativeTouchCancelled (same arguments)
//   nativeBackKey()
//   nativePause() / nativeResume()         the app leaves / returns to the screen
//
// nativeInit is not defined here: the application owns what its surface's
// creation starts, so it exports its own entry under the name
// ENGINE_RENDERER_NATIVE(nativeInit).

#include "engine/platform/EngineRendererJni.h"

#include <jni.h>

#include <functional>

namespace engine::natives {

// One frame of the director's animation interval: the desktop and headless
// hosts step fixed frames.
void renderFrame();
// One frame as long as the real time since the previous one: the Java
// renderer's frames come as fast as the device draws them. Measured on a
// monotonic clock and clamped to kMaxFrameSeconds, so a stall (a slow scene
// build) does not throw the game ahead. The first frame, and the first after
// pause() or resume(), lasts one animation interval: no time passes across a
// pause.
void renderTimedFrame();
inline constexpr double kMaxFrameSeconds = 0.1;
// The clock renderTimedFrame reads, in seconds (tests drive it by hand); null
// puts the monotonic clock back. Forgets the previous frame's time.
void setFrameClock(std::function<double()> clockSeconds);

// A finger, by id, at a view location in frame pixels (origin top-left).
void touchBegan(int id, float x, float y);
void touchMoved(int id, float x, float y);
void touchEnded(int id, float x, float y);
void touchCancelled(int id, float x, float y);
// The device back key: to the running scene's layers that have it on.
void backKey();
// The application's background and foreground steps. Before an application
// exists they log one line and do nothing.
void pause();
void resume();

} // namespace engine::natives

extern "C" {
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeRender)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchBegan)(JNIEnv* env, jobject thiz, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchMoved)(JNIEnv* env, jobject thiz, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchEnded)(JNIEnv* env, jobject thiz, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeTouchCancelled)(JNIEnv* env, jobject thiz, jint id, jfloat x,
                                                                    jfloat y);
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeBackKey)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativePause)(JNIEnv* env, jobject thiz);
JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeResume)(JNIEnv* env, jobject thiz);
}
