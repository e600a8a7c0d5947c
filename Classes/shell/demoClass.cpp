#include "shell/demoClass.h"

#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"
#include "shell/BannerRoom.h"
#include "shell/BuildSettings.h"

namespace {

// Every main-activity method of the bridge takes nothing and returns an
// instance of the main activity class, which is dropped.
std::string mainActivityInstanceSignature() {
    return std::string("()L") + shell::kMainActivityClass + ";";
}

// A lookup that fails makes no call; the callers report nothing.
void callMainActivity(const char* method) {
    engine::javaBridge().callStatic(engine::JavaCall{shell::kMainActivityRole,
                                                     shell::kMainActivityClass,
                                                     method,
                                                     mainActivityInstanceSignature(),
                                                     {},
                                                     engine::JavaCall::Object});
}

} // namespace

void demoClass::YulPromotion_ShowMoreButton() {
    callMainActivity("showMore");
}

void demoClass::YulPromotion_HideMoreButton() {
    callMainActivity("hideMore");
}

void demoClass::YulPromotion_ShowHomeScreenPopup(bool allow) {
    callMainActivity(allow ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::getInstance() {
    engine::log("Open Web View......");
    callMainActivity("getInstance");
    // Written whether or not the method was found.
    engine::log("Back Key Click");
}

void demoClass::ShowFullScreenAd() {
    engine::javaBridge().callStatic(
        engine::JavaCall{shell::kEngineActivityRole, shell::kEngineActivityClass, "showInterstitialAd", "()V"});
}

void demoClass::Open_Share_Sheet() {
    // Only the file name: the picture lies in the engine's writable directory.
    engine::javaBridge().callStatic(engine::JavaCall{shell::kAndroidJniRole,
                                                     shell::kAndroidJniClass,
                                                     "SaveImageAndroidJNI",
                                                     "(Ljava/lang/String;)V",
                                                     {std::string("Image_Save.png")}});
}

void demoClass::ScaleMyView_Global() {
    BannerRoom::ScaleMyView_Global();
}
