#include "shell/AndroidJNI.h"

#include "engine/base/Log.h"
#include "engine/platform/InboundCalls.h"
#include "engine/platform/JniLayer.h"
#include "engine/store/SettingsStore.h"
#include "shell/BannerRoom.h"
#include "shell/NativeMessageBridge.h"
#include "shell/ShellJniNames.h"

#include <jni.h>

namespace {

// The stored flag the two video-ad notices write; nothing in the game reads it.
constexpr const char* kAdAvailableKey = "isAdColonyAdAvailable";

// Both the title and the text of each notice's message box.
constexpr const char* kAdAvailableMessage = "AdColony ad Available";
constexpr const char* kVideoShownMessage = "AdColony Video Compelte";

void storeAdAvailable(bool available) {
    engine::SettingsStore& store = engine::settingsStore();
    store.setBool(kAdAvailableKey, available);
    store.flush();
}

// The natives and the runner reach the same entries, by the natives' names.
[[maybe_unused]] const bool g_inboundCallsRegistered = (AndroidJNI::registerInboundCalls(), true);

// Forwards a native to its inbound entry. Registered at load, so a miss means
// the registry was cleared: said once per call rather than crashing.
void forward(const char* nativeName, const std::optional<std::string>& arg) {
    if (!engine::InboundCalls::shared().call(nativeName, arg))
        engine::log("Inbound call %s has no handler", nativeName);
}

// A Java string argument, read null-safely; the Java characters are released
// before this returns.
std::optional<std::string> javaText(JNIEnv* env, jstring text) {
    bool wasNull = false;
    std::string utf8 = engine::jni::toStdString(env, text, &wasNull);
    if (wasNull) return std::nullopt;
    return utf8;
}

} // namespace

void AndroidJNI::ScaleMyView(const std::optional<std::string>& percent) {
    const std::optional<int> value = percent ? BannerRoom::parsePercent(*percent) : std::nullopt;
    if (!value) {
        engine::log("Invalid banner scale");
        return;
    }
    BannerRoom::report(*value);
}

void AndroidJNI::saveShareCallback() {
    engine::log("Sharing Done");
}

void AndroidJNI::isAdColonyAdAvailable() {
    engine::messageBox(kAdAvailableMessage, kAdAvailableMessage);
    storeAdAvailable(true);
}

void AndroidJNI::AdColonyVideoShown() {
    engine::messageBox(kVideoShownMessage, kVideoShownMessage);
    storeAdAvailable(false);
}

void AndroidJNI::registerInboundCalls() {
    engine::InboundCalls& calls = engine::InboundCalls::shared();
    calls.add("ScaleMyView", [](const std::optional<std::string>& arg) { ScaleMyView(arg); });
    calls.add("saveShareCallback", [](const std::optional<std::string>&) { saveShareCallback(); });
    calls.add("isAdColonyAdAvailable", [](const std::optional<std::string>&) { isAdColonyAdAvailable(); });
    calls.add("AdColonyVideoShown", [](const std::optional<std::string>&) { AdColonyVideoShown(); });
    calls.add("NativeMessageEntry",
              [](const std::optional<std::string>& arg) { NativeMessageBridge::NativeMessageEntry(arg); });
}

// The JNI natives of AndroidJNI and of the native-message bridge's class. The
// Java part calls them on its GL thread, the engine's thread.
extern "C" {

JNIEXPORT void JNICALL GRUBBLESTOMPS_ANDROIDJNI_NATIVE(ScaleMyView)(JNIEnv* env, jobject /*thiz*/, jstring percent) {
    forward("ScaleMyView", javaText(env, percent));
}

JNIEXPORT void JNICALL GRUBBLESTOMPS_ANDROIDJNI_NATIVE(saveShareCallback)(JNIEnv*, jobject) {
    forward("saveShareCallback", std::nullopt);
}

JNIEXPORT void JNICALL GRUBBLESTOMPS_ANDROIDJNI_NATIVE(isAdColonyAdAvailable)(JNIEnv*, jobject) {
    forward("isAdColonyAdAvailable", std::nullopt);
}

JNIEXPORT void JNICALL GRUBBLESTOMPS_ANDROIDJNI_NATIVE(AdColonyVideoShown)(JNIEnv*, jobject) {
    forward("AdColonyVideoShown", std::nullopt);
}

JNIEXPORT void JNICALL GRUBBLESTOMPS_NATIVE_MESSAGE_NATIVE(NativeMessageEntry)(JNIEnv* env, jobject /*thiz*/,
                                                                               jstring json) {
    forward("NativeMessageEntry", javaText(env, json));
}

} // extern "C"
