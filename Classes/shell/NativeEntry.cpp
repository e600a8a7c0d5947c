// The library's way in from the Java part: the load hook and the engine
// renderer's initialisation entry.

#include "shell/NativeEntry.h"

#include "engine/base/Notification.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineNatives.h"
#include "engine/host/HostServices.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JniJavaBridge.h"
#include "engine/platform/JniLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "shell/AndroidJNI.h"
#include "shell/GameApplication.h"
#include "shell/JavaHost.h"

#include <jni.h>

#include <memory>

// Runs on the Java thread that loads the library. The hosts never call it and
// keep the Java bridge they installed.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Before the store is opened: it may write a damaged file's copy at once.
    engine::host::ignoreFileSizeLimitSignal();
    engine::jni::setJavaVM(vm);
    engine::setJavaBridge(std::make_shared<engine::JniJavaBridge>());
    // The writable directory (with the settings file) and the resource folders.
    JavaHost::prepare();
    return JNI_VERSION_1_4;
}

// Called on the GL thread each time the Java renderer's surface is created.
// The director's GL view tells the first call (launch) from a later one (the
// GL context was lost and re-created: rebuild the GL state, create nothing).
extern "C" JNIEXPORT void JNICALL RendererInitEntry(JNIEnv* /*env*/, jobject /*thiz*/, jint width, jint height) {
    engine::Director& director = engine::Director::shared();
    if (!director.openGLView()) {
        engine::View::shared().setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        // The Java part's calls into the library, by their natives' names
        // (also what the hosts' inbound calls reach).
        AndroidJNI::registerInboundCalls();
        // Lives until the process ends. A host that made one already keeps it.
        if (!engine::Application::shared()) new GameApplication();
        engine::Application::shared()->run();
        return;
    }
    engine::reinitializeGraphicsState();
    engine::NotificationCenter::shared().post("event_come_to_foreground", nullptr);
    director.setGLDefaultValues();
}

// The same function as the renderer class's nativeInit, so the Java part and
// the hosts reach the one entry: an alias rather than a wrapper (an alias must
// live in the file that defines its target).
extern "C" JNIEXPORT void JNICALL ENGINE_RENDERER_NATIVE(nativeInit)(JNIEnv*, jobject, jint, jint)
    __attribute__((alias("RendererInitEntry")));
