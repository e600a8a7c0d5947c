// The JNI library exports every entry point the Java part looks up, under
// the names generated from the renderer class path.

#include "engine/platform/EngineRendererJni.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

TEST(JniExportsTest, TheLibraryExportsTheLoadHookAndEveryRendererNative) {
    void* library = dlopen(GRUBBLESTOMPS_JNI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    EXPECT_NE(dlsym(library, "JNI_OnLoad"), nullptr);
    const std::string prefix = ENGINE_RENDERER_JNI_PREFIX;
    for (const char* native : {"nativeInit", "nativeRender", "nativeTouchBegan", "nativeTouchMoved", "nativeTouchEnded",
                               "nativeTouchCancelled", "nativeBackKey", "nativePause", "nativeResume"})
        EXPECT_NE(dlsym(library, (prefix + "_" + native).c_str()), nullptr) << native;
    // nativeInit is the game's renderer entry itself, not a copy of it.
    EXPECT_EQ(dlsym(library, (prefix + "_nativeInit").c_str()), dlsym(library, "RendererInitEntry"));
    dlclose(library);
}
