#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

// The engine's thin layer over JNI. The Java VM is handed over once, at
// library load; everything else works on the calling thread's environment.
// None of these functions leave a Java exception pending behind them.
namespace engine::jni {

// What a static-method lookup yields. `classId` is a local reference owned by
// the caller: hand the struct to releaseMethodInfo() when done with it.
struct StaticMethodInfo {
    JNIEnv* env = nullptr;
    jclass classId = nullptr;
    jmethodID methodId = nullptr;
};

// Keeps the VM (not owned; it outlives the library). Null forgets it, after
// which every lookup fails.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's environment. A thread the VM does not know yet is
// attached, and detached again when it ends. Null when no VM was handed over
// or attaching fails.
JNIEnv* env();

// Finds the static method `methodName` with the JNI `signature` of the class
// at `classPath` (slashes: "org/example/Foo") on the calling thread. On
// failure `info` is reset, nothing is left to release and no exception is
// pending. Callers log a failed lookup as they need.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName, const char* signature);
// Deletes the class reference of a successful lookup and resets `info`.
void releaseMethodInfo(StaticMethodInfo& info);

// Clears a pending exception; true when there was one.
bool clearPendingException(JNIEnv* env);
// Clears a pending exception and returns its toString() text (or the empty
// text when even that fails); nothing when no exception was pending.
std::optional<std::string> takePendingException(JNIEnv* env);

// Java text to UTF-8 (unpaired surrogates become U+FFFD). A null `text` (or
// no environment) gives the empty string and sets `*wasNull`.
std::string toStdString(JNIEnv* env, jstring text, bool* wasNull = nullptr);
// A new local Java string from UTF-8 text (malformed bytes become U+FFFD);
// the caller deletes it. Null when the VM can't make it (logged).
jstring newJavaString(JNIEnv* env, std::string_view text);

// Deletes a local reference when it goes out of scope.
template <class T> class LocalRef {
public:
    LocalRef(JNIEnv* env, T object) : m_env(env), m_object(object) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() {
        if (m_env && m_object) m_env->DeleteLocalRef(m_object);
    }
    T get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    JNIEnv* m_env;
    T m_object;
};

} // namespace engine::jni
