// The JNI library exports every entry point the Java part looks up, under
// the names generated from the renderer class path.

#include "engine/platform/EngineRendererJni.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <jni.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

// The library's start under a file-size limit, with a damaged settings file
// in its data directory (the store writes a copy of it at once): the write
// fails with EFBIG instead of SIGXFSZ ending the process.
TEST(JniExportsTest, TheLoadHookLetsAWritePastTheFileSizeLimitFail) {
    const std::string dir = ::testing::TempDir() + "jni-fsize-" + std::to_string(getpid());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    {
        std::ofstream settings(dir + "/settings.json");
        settings << R"({"Game_Level": {"type": "int", "value": 3}, "Bad": 1})";
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("GRUBBLESTOMPS_DATA_DIR", dir.c_str(), 1);
        const rlimit none{0, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
        void* library = dlopen(GRUBBLESTOMPS_JNI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        auto* onLoad = library ? reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad")) : nullptr;
        if (!onLoad) _exit(2);
        onLoad(nullptr, nullptr);
        // And any later write, as the first flush.
        const int fd = ::open((dir + "/later").c_str(), O_WRONLY | O_CREAT, 0600);
        const bool refused = ::write(fd, "x", 1) < 0 && errno == EFBIG;
        _exit(refused ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
