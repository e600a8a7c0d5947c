// The JNI layer and the real Java bridge against a real JVM. A process can
// start only one VM, so every case here shares it.

#include "engine/base/Log.h"
#include "engine/platform/JniJavaBridge.h"
#include "engine/platform/JniLayer.h"
#include "support/CollectingLogSink.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace jni = engine::jni;

constexpr const char* kProbe = "enginetest/JniProbe";

// What the VM prints (checked-JNI warnings among it): kept for the checks and
// passed on to standard error.
std::mutex g_jvmOutputMutex;
// One VM serves the whole process, so this text gathers across cases until clearJvmOutput()
// empties it. The VM may print from its own threads, hence the mutex around each access.
std::string g_jvmOutput;

// Installed through the "vfprintf" option in sharedJvm(), so the VM calls it in place of the C
// function and expects the same kind of return value, the formatted length.
jint JNICALL collectJvmOutput(FILE*, const char* format, va_list args) {
    char buffer[2048];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
    g_jvmOutput.append(buffer);
    std::fputs(buffer, stderr);
    return length;
}

// Returns a copy made under the lock, so the caller can search it while the VM goes on printing.
std::string jvmOutput() {
    std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
    return g_jvmOutput;
}

void clearJvmOutput() {
    std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
    g_jvmOutput.clear();
}

// Starts the VM on the first call and hands out the same pointer afterwards. A failed start is
// remembered as null too: it isn't tried again, and each later case stops at the first assertion
// in SetUp(). The thread that makes the first call is the one the VM is attached to from the
// start.
JavaVM* sharedJvm() {
    static JavaVM* vm = [] {
        // The option below points into this string, so it has to stay alive until JNI_CreateJavaVM
        // has returned.
        std::string classPath = std::string("-Djava.class.path=") + GRUBBLESTOMPS_JNI_PROBE_CLASSPATH;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            // Every JNI misuse (a call with an exception pending, a local
            // reference table overflowing) is reported.
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&collectJvmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // An option the VM doesn't know makes the start fail instead of being dropped silently, so
        // the cases can't run without the checks they rely on.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&created, &env, &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// Gives each case an attached environment, a log sink of its own and a probe put back to its
// starting state. TearDown() then adds two checks to every case: no Java exception is left
// pending, and the VM has printed no warning since SetUp() ended.
class JniLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sharedJvm(), nullptr) << "the JVM didn't start";
        jni::setJavaVM(sharedJvm());
        m_env = jni::env();
        ASSERT_NE(m_env, nullptr);
        engine::setLogSink(&m_log);
        // The probe's state is static and outlives a case, so counts and texts would otherwise
        // carry over. The output is cleared last, which keeps anything printed during this
        // preparation out of the check in TearDown().
        callVoid("reset");
        clearJvmOutput();
    }
    void TearDown() override {
        // The sink is a member of the fixture and is about to be destroyed, so the log must let go
        // of it first.
        engine::setLogSink(nullptr);
        // GoogleTest runs TearDown() even after a fatal failure in SetUp(), when there may be no
        // environment to ask.
        if (m_env) {
            EXPECT_FALSE(m_env->ExceptionCheck());
        }
        EXPECT_EQ(jvmOutput().find("WARNING"), std::string::npos) << jvmOutput();
    }

    // Returns void because the ASSERT macros need that. A failed assertion leaves only this
    // helper, not the case that called it.
    void callVoid(const char* method) {
        jni::StaticMethodInfo info;
        ASSERT_TRUE(jni::getStaticMethodInfo(info, kProbe, method, "()V")) << method;
        info.env->CallStaticVoidMethod(info.classId, info.methodId);
        jni::clearPendingException(info.env);
        jni::releaseMethodInfo(info);
    }

    // Can't use ASSERT, since it returns a value. A failed lookup gives -1 instead, which no
    // expected count equals.
    int bumps() {
        jni::StaticMethodInfo info;
        if (!jni::getStaticMethodInfo(info, kProbe, "bumps", "()I")) return -1;
        const jint count = info.env->CallStaticIntMethod(info.classId, info.methodId);
        jni::clearPendingException(info.env);
        jni::releaseMethodInfo(info);
        return count;
    }

    // A static String getter of the probe, read through the layer.
    std::string readText(const char* getter, bool* wasNull = nullptr) {
        jni::StaticMethodInfo info;
        // A text the probe doesn't hold, so a failed lookup can't pass for an empty or null
        // string.
        if (!jni::getStaticMethodInfo(info, kProbe, getter, "()Ljava/lang/String;")) return "<no getter>";
        jni::LocalRef<jstring> text(
            info.env, static_cast<jstring>(info.env->CallStaticObjectMethod(info.classId, info.methodId)));
        // Must come before the conversion: most JNI functions may not be called while an exception
        // is pending, and checked JNI would report it.
        jni::clearPendingException(info.env);
        std::string out = jni::toStdString(info.env, text.get(), wasNull);
        jni::releaseMethodInfo(info);
        return out;
    }

    JNIEnv* m_env = nullptr;
    runner::CollectingLogSink m_log{runner::CollectingLogSink::Also::PlatformTexts};
};

TEST_F(JniLayer, KeepsTheVmAndGivesThisThreadsEnvironment) {
    EXPECT_EQ(jni::javaVM(), sharedJvm());
    void* direct = nullptr;
    // Asking for 1.6 works on a VM started with 1.8, because GetEnv accepts any version the VM
    // supports.
    ASSERT_EQ(sharedJvm()->GetEnv(&direct, JNI_VERSION_1_6), JNI_OK);
    EXPECT_EQ(jni::env(), direct);
}

TEST_F(JniLayer, FindsAndCallsAStaticMethod) {
    jni::StaticMethodInfo info;
    ASSERT_TRUE(jni::getStaticMethodInfo(info, kProbe, "bump", "()V"));
    EXPECT_EQ(info.env, m_env);
    ASSERT_NE(info.classId, nullptr);
    ASSERT_NE(info.methodId, nullptr);
    // The same lookup result serves both calls, so it must stay usable until releaseMethodInfo()
    // resets it. The probe's count of 2 proves that both calls arrived.
    for (int i = 0; i < 2; ++i) {
        info.env->CallStaticVoidMethod(info.classId, info.methodId);
        EXPECT_FALSE(jni::clearPendingException(info.env));
    }
    jni::releaseMethodInfo(info);
    EXPECT_EQ(info.classId, nullptr);
    EXPECT_EQ(bumps(), 2);
}

// Each row breaks a different part of the lookup: the class, the method, the signature or a null
// class path. Whatever Java exception the failure raises has to be gone when the lookup returns,
// or the next JNI call would run into it.
TEST_F(JniLayer, FailedLookupsLeaveNothingPending) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
    };
    const Case cases[] = {
        {"enginetest/NoSuchClass", "bump", "()V"},
        {"enginetest/JniProbe", "noSuchMethod", "()V"},
        {"enginetest/JniProbe", "bump", "(I)V"},    // wrong signature
        {"enginetest.JniProbe", "bump", "()V"},     // dots are no class path
        {"enginetest/JniProbe", "bump", "garbage"}, // malformed signature
        {nullptr, "bump", "()V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath ? c.classPath : "null") + "." + c.method + c.signature);
        // Filled with a real environment and a bogus class on purpose: the null checks below pass
        // only if a failed lookup overwrites both, and leaves no stale values for a caller to use.
        jni::StaticMethodInfo info{m_env, reinterpret_cast<jclass>(1), nullptr};
        EXPECT_FALSE(jni::getStaticMethodInfo(info, c.classPath, c.method, c.signature));
        EXPECT_EQ(info.env, nullptr);
        EXPECT_EQ(info.classId, nullptr);
        EXPECT_FALSE(m_env->ExceptionCheck());
    }
    EXPECT_EQ(bumps(), 0);
}

TEST_F(JniLayer, LookupClearsAnExceptionLeftByEarlierCode) {
    jni::LocalRef<jclass> thrownClass(m_env, m_env->FindClass("java/lang/RuntimeException"));
    // ThrowNew only marks the exception as pending and returns normally. The lookup therefore
    // starts with it pending, and must clear it before its own JNI calls.
    m_env->ThrowNew(thrownClass.get(), "left over");
    jni::StaticMethodInfo info;
    EXPECT_TRUE(jni::getStaticMethodInfo(info, kProbe, "bump", "()V"));
    jni::releaseMethodInfo(info);
}

TEST_F(JniLayer, StringsRoundTripThroughJava) {
    // The last two texts are where JNI's modified UTF-8 differs from standard UTF-8: it writes a
    // character beyond the BMP as two three-byte surrogates and a NUL as two bytes. The explicit
    // length 10 (3 + 1 + 6) keeps the NUL and what follows it in the string.
    const std::string texts[] = {"",          "Grubblestomps_GP_Map",        "quote \" and \\", "ünïcödé",
                                 "balloon 🎈", std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        jni::StaticMethodInfo info;
        ASSERT_TRUE(jni::getStaticMethodInfo(info, kProbe, "remember", "(Ljava/lang/String;)V"));
        jstring javaText = jni::newJavaString(m_env, text);
        ASSERT_NE(javaText, nullptr);
        m_env->CallStaticVoidMethod(info.classId, info.methodId, javaText);
        EXPECT_FALSE(jni::clearPendingException(m_env));
        // A local reference made in native code on this thread isn't freed at the end of a loop
        // round, so it's deleted by hand.
        m_env->DeleteLocalRef(javaText);
        jni::releaseMethodInfo(info);
        // Starts as true, so the check below fails unless the conversion really writes false, for
        // the empty text as well.
        bool wasNull = true;
        EXPECT_EQ(readText("lastText", &wasNull), text);
        EXPECT_FALSE(wasNull);
    }
}

TEST_F(JniLayer, CharactersBeyondTheBmpAreOneCodePointInJava) {
    jni::StaticMethodInfo info;
    ASSERT_TRUE(jni::getStaticMethodInfo(info, kProbe, "length", "(Ljava/lang/String;)I"));
    jni::LocalRef<jstring> balloon(m_env, jni::newJavaString(m_env, "🎈"));
    // One surrogate pair: two UTF-16 units, as Java's own literal would be.
    EXPECT_EQ(m_env->CallStaticIntMethod(info.classId, info.methodId, balloon.get()), 2);
    EXPECT_FALSE(jni::clearPendingException(m_env));
    // The byte 0xff never occurs in valid UTF-8. It becomes the single character U+FFFD, so Java
    // counts three units, and reading back gives its UTF-8 form EF BF BD between the two letters.
    // The literal is split because "\xffb" would be read as one longer hex escape.
    jni::LocalRef<jstring> malformed(m_env, jni::newJavaString(m_env, "a\xff"
                                                                      "b"));
    EXPECT_EQ(m_env->CallStaticIntMethod(info.classId, info.methodId, malformed.get()), 3);
    EXPECT_FALSE(jni::clearPendingException(m_env));
    EXPECT_EQ(jni::toStdString(m_env, malformed.get()), "a\xEF\xBF\xBD"
                                                        "b");
    jni::releaseMethodInfo(info);
}

TEST_F(JniLayer, NullJavaStringReadsAsEmptyWithTheFlag) {
    // Starts as false, the opposite of the expected value, so the flag has to be written.
    bool wasNull = false;
    EXPECT_EQ(jni::toStdString(m_env, nullptr, &wasNull), "");
    EXPECT_TRUE(wasNull);
    // The probe's text starts out null.
    EXPECT_EQ(readText("lastText", &wasNull), "");
    EXPECT_TRUE(wasNull);
}

TEST_F(JniLayer, TakePendingExceptionDescribesAndClears) {
    // With nothing pending the result is an empty optional, so a caller can tell this from an
    // exception that has a text.
    EXPECT_FALSE(jni::takePendingException(m_env).has_value());
    jni::LocalRef<jclass> thrownClass(m_env, m_env->FindClass("java/lang/IllegalArgumentException"));
    m_env->ThrowNew(thrownClass.get(), "bad value");
    auto thrown = jni::takePendingException(m_env);
    ASSERT_TRUE(thrown.has_value());
    EXPECT_EQ(*thrown, "java.lang.IllegalArgumentException: bad value");
    EXPECT_FALSE(m_env->ExceptionCheck());
}

// The worker begins detached, is attached by its first jni::env() call, and has to be detached by
// the time join() returns. Java's own thread count shows it: if it is 1 before, it must be 2 while
// the worker runs and 1 again afterwards.
TEST_F(JniLayer, AttachesAnotherThreadAndDetachesItAtItsEnd) {
    auto activeThreads = [] {
        jni::StaticMethodInfo info;
        if (!jni::getStaticMethodInfo(info, "java/lang/Thread", "activeCount", "()I")) return -1;
        // Runs on both threads: each uses its own environment.
        const jint count = info.env->CallStaticIntMethod(info.classId, info.methodId);
        jni::clearPendingException(info.env);
        jni::releaseMethodInfo(info);
        return static_cast<int>(count);
    };
    const int before = activeThreads();
    int duringThread = 0;
    bool wasDetached = false;
    bool called = false;
    std::thread worker([&] {
        void* unused = nullptr;
        // Has to be asked before jni::env(), which attaches the thread.
        wasDetached = sharedJvm()->GetEnv(&unused, JNI_VERSION_1_6) == JNI_EDETACHED;
        if (!jni::env()) return;
        // The bump is made on the worker but counted on the main thread, which shows that both
        // reach the same probe class.
        called = engine::JniJavaBridge().callStatic({"test", kProbe, "bump", "()V", {}, engine::JavaCall::Void});
        duringThread = activeThreads();
    });
    worker.join();
    EXPECT_TRUE(wasDetached);
    EXPECT_TRUE(called);
    EXPECT_EQ(bumps(), 1);
    EXPECT_EQ(duringThread, before + 1);
    EXPECT_EQ(activeThreads(), before);
}

// Adds the bridge to the fixture above and inherits its checks, so a bridge call that leaves an
// exception pending or draws a warning fails its case in TearDown(). The member's type is
// qualified because this class has the same name.
class JniJavaBridge : public JniLayer {
protected:
    engine::JniJavaBridge m_bridge;
};

TEST_F(JniJavaBridge, CallsWithAStringArgument) {
    EXPECT_TRUE(m_bridge.callStatic(
        {"analytics", kProbe, "remember", "(Ljava/lang/String;)V", {std::string("Grubblestomps_GP_Map")}}));
    EXPECT_EQ(readText("lastText"), "Grubblestomps_GP_Map");
}

TEST_F(JniJavaBridge, PassesEveryArgumentKind) {
    // The signature's letters stand for boolean, int, float and String, in the order of the
    // values. 0.5 is exact in binary, so Java prints it without stray digits.
    EXPECT_TRUE(m_bridge.callStatic(
        {"test", kProbe, "takeAll", "(ZIFLjava/lang/String;)V", {true, -7, 0.5f, std::string("text")}}));
    EXPECT_EQ(readText("lastArgs"), "true -7 0.5 text");
}

TEST_F(JniJavaBridge, ObjectCallDropsTheResult) {
    EXPECT_TRUE(m_bridge.callStatic(
        {"main-activity", kProbe, "touch", "()Lenginetest/JniProbe;", {}, engine::JavaCall::Object}));
    EXPECT_EQ(bumps(), 1);
}

TEST_F(JniJavaBridge, MissingMethodOrClassIsNotCalled) {
    EXPECT_FALSE(m_bridge.callStatic({"test", kProbe, "noSuchMethod", "()V"}));
    EXPECT_FALSE(m_bridge.callStatic({"test", "enginetest/Missing", "bump", "()V"}));
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_EQ(bumps(), 0);
}

TEST_F(JniJavaBridge, CallThatDoesNotFitItsSignatureIsNotMade) {
    // The method exists, but 42 is an int where the signature wants a String. Handing that to JNI
    // would make the VM take a number for a reference, so the bridge has to refuse first. The text
    // stays empty and the one log line names the argument, counted from 1.
    EXPECT_FALSE(m_bridge.callStatic({"test", kProbe, "remember", "(Ljava/lang/String;)V", {42}}));
    EXPECT_EQ(readText("lastText"), "");
    ASSERT_EQ(m_log.lines.size(), 1u);
    EXPECT_NE(m_log.lines[0].find("argument 1"), std::string::npos) << m_log.lines[0];
}

TEST_F(JniJavaBridge, JavaExceptionIsLoggedAndCleared) {
    // The result is true although Java threw: it says that the call was made, not that it
    // succeeded. The failure shows only in the log.
    EXPECT_TRUE(m_bridge.callStatic({"test", kProbe, "fail", "(Ljava/lang/String;)V", {std::string("on purpose")}}));
    EXPECT_FALSE(m_env->ExceptionCheck());
    EXPECT_EQ(bumps(), 1);
    ASSERT_EQ(m_log.lines.size(), 1u);
    EXPECT_NE(m_log.lines[0].find("java.lang.IllegalStateException: on purpose"), std::string::npos) << m_log.lines[0];
}

TEST_F(JniJavaBridge, ManyCallsLeaveNoLocalReferencesBehind) {
    // Checked JNI warns once a local frame holds more references than it was
    // made for; every string, class and result here must be deleted.
    ASSERT_EQ(m_env->PushLocalFrame(16), JNI_OK);
    // Each round makes a string, receives an object and fails a lookup. One reference left behind
    // per round would pass the frame's 16 long before round 500, and the warning would fail the
    // case in TearDown().
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(m_bridge.callStatic({"test", kProbe, "remember", "(Ljava/lang/String;)V", {std::to_string(i)}}));
        ASSERT_TRUE(
            m_bridge.callStatic({"test", kProbe, "touch", "()Lenginetest/JniProbe;", {}, engine::JavaCall::Object}));
        ASSERT_FALSE(m_bridge.callStatic({"test", kProbe, "noSuchMethod", "()V"}));
    }
    m_env->PopLocalFrame(nullptr);
    // Only touch() adds to the count, once a round, and the last remembered text is that of round
    // 499.
    EXPECT_EQ(bumps(), 500);
    EXPECT_EQ(readText("lastText"), "499");
}

} // namespace
