/*
 * Wraps the JNI work the engine needs: finding the calling thread's environment, looking up static
 * methods, taking exceptions and converting text. The VM pointer is shared by all threads and must
 * be set before env() can succeed, while the attachment record is kept per thread. Text crosses as
 * UTF-16 units and is converted here, so characters beyond the BMP survive in both directions.
 */
#include "engine/platform/JniLayer.h"

#include "engine/base/Log.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine::jni {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches the thread at its end when this layer attached it. Threads the VM
// started itself (or attached by someone else) are left alone.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    // Runs at thread exit. The comparison with g_vm skips the detach when the VM has been
    // forgotten or replaced since the thread was attached.
    ~ThreadAttachment() {
        if (vm && vm == g_vm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

constexpr char32_t kReplacement = 0xFFFD;

// Expects a valid code point. One above the BMP becomes a surrogate pair: U+1F600 less 0x10000 is
// 0xF600, whose top bits give 0xD83D and low ten bits 0xDE00.
void appendUtf16(std::vector<jchar>& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<jchar>(code));
    } else {
        code -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
    }
}

// Standard UTF-8 (not the VM's "modified" flavour, which can't carry
// characters beyond the BMP as 4-byte sequences) to UTF-16.
std::vector<jchar> utf8ToUtf16(std::string_view text) {
    std::vector<jchar> out;
    // Enough for any input: no sequence yields more units than it has bytes, and a malformed byte
    // yields one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length stays 0 for bytes that can't start a character: stray continuation bytes, 0xC0
        // and 0xC1 (overlong forms only) and anything above 0xF4.
        int length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        // The length test comes first so the loop below never reads past the end of a sequence cut
        // short.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past U+10FFFF. The bytes E0 80 80, for
        // example, decode to 0, below the three-byte minimum of 0x800.
        if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(static_cast<jchar>(kReplacement));
            // Only one byte is skipped, so a good character right after a broken sequence isn't
            // lost: E2 82 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        appendUtf16(out, code);
        i += length;
    }
    return out;
}

// The lead byte carries the top bits and each later byte six more: U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string utf16ToUtf8(const std::vector<jchar>& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        // A high surrogate counts as a pair only when a low one follows. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200, which is U+1F600, and the extra step skips the second unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace

void setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* javaVM() {
    return g_vm.load();
}

JNIEnv* env() {
    // Read once, so the whole function works with one VM even if setJavaVM runs meanwhile.
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* found = nullptr;
    jint status = vm->GetEnv(&found, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(found);
    if (status != JNI_EDETACHED) {
        log("JNI: can't get the environment of this thread (status %d)", static_cast<int>(status));
        return nullptr;
    }
    void* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK || !attached) {
        log("JNI: can't attach this thread to the Java VM");
        return nullptr;
    }
    // Recorded only on the path that attached the thread itself; this is what makes the destructor
    // detach it at thread end.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(attached);
}

bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName, const char* signature) {
    // Reset first, so every early return hands back an empty struct.
    info = {};
    if (!classPath || !methodName || !signature) return false;
    JNIEnv* current = env();
    if (!current) return false;
    // JNI may not be called with an exception pending; one left by someone
    // else would also make the lookup look failed.
    clearPendingException(current);
    jclass classId = current->FindClass(classPath);
    if (!classId) {
        clearPendingException(current);
        return false;
    }
    jmethodID methodId = current->GetStaticMethodID(classId, methodName, signature);
    if (!methodId) {
        // The failed lookup leaves an exception pending, which has to go before further JNI work;
        // the class reference is then deleted because the caller gets nothing to release.
        clearPendingException(current);
        current->DeleteLocalRef(classId);
        return false;
    }
    info = {current, classId, methodId};
    return true;
}

void releaseMethodInfo(StaticMethodInfo& info) {
    // Must run on the thread that did the lookup, as both the environment and the local reference
    // belong to it.
    if (info.env && info.classId) info.env->DeleteLocalRef(info.classId);
    info = {};
}

bool clearPendingException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// An empty string means something was thrown but couldn't be described, which callers can tell
// apart from no exception at all.
std::optional<std::string> takePendingException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return std::nullopt;
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    // Cleared before the lookups below, which may not run with an exception pending. The local
    // reference keeps the throwable usable afterwards.
    env->ExceptionClear();
    if (!thrown) return std::string();
    LocalRef<jclass> throwableClass(env, env->FindClass("java/lang/Throwable"));
    if (!throwableClass) {
        clearPendingException(env);
        return std::string();
    }
    jmethodID toString = env->GetMethodID(throwableClass.get(), "toString", "()Ljava/lang/String;");
    if (!toString) {
        clearPendingException(env);
        return std::string();
    }
    LocalRef<jstring> description(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
    // toString() is Java code and may throw in its turn; that second exception is dropped.
    if (clearPendingException(env)) return std::string();
    return toStdString(env, description.get());
}

std::string toStdString(JNIEnv* env, jstring text, bool* wasNull) {
    if (wasNull) *wasNull = !env || !text;
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length > 0 ? length : 0));
    // Copies raw UTF-16 units rather than the VM's modified UTF-8, which would encode a surrogate
    // pair as two three-byte sequences.
    if (!units.empty()) env->GetStringRegion(text, 0, length, units.data());
    if (clearPendingException(env)) return std::string();
    return utf16ToUtf8(units);
}

jstring newJavaString(JNIEnv* env, std::string_view text) {
    if (!env) return nullptr;
    const std::vector<jchar> units = utf8ToUtf16(text);
    // The count is passed as a signed 32-bit jsize, so anything larger would not survive the cast.
    if (units.size() > static_cast<std::size_t>(INT32_MAX)) {
        log("JNI: text of %zu bytes is too long for a Java string", text.size());
        return nullptr;
    }
    // An empty vector may have a null data pointer, so NewString gets a real address along with
    // length 0.
    static const jchar kNoUnits[1] = {0};
    jstring made = env->NewString(units.empty() ? kNoUnits : units.data(), static_cast<jsize>(units.size()));
    if (!made) {
        clearPendingException(env);
        log("JNI: can't make a Java string of %zu bytes", text.size());
    }
    return made;
}

} // namespace engine::jni
