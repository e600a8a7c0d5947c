#pragma once

#include <optional>
#include <string>

// The natives of the Java bridge class AndroidJNI: the calls the Java part
// makes into the library about the banner room, a finished share and video
// ads. Each JNI native reads its Java arguments and forwards to the entry of
// the same name in engine::InboundCalls (registered below), where the headless
// runner's `java NAME [ARG]` reaches the same code. All run on the engine's
// thread, as the Java part calls them on its GL thread.
class AndroidJNI {
public:
    // The banner room: `percent` is the remaining screen height in percent as
    // decimal text. Only 1-100 act (BannerRoom::report); anything else, null
    // included, logs "Invalid banner scale" and changes nothing.
    static void ScaleMyView(const std::optional<std::string>& percent);
    // The share begun by demoClass::Open_Share_Sheet is done: logs "Sharing Done".
    static void saveShareCallback();
    // A video ad is available / was shown: a message box, and the stored
    // bool "isAdColonyAdAvailable" true / false, flushed.
    static void isAdColonyAdAvailable();
    static void AdColonyVideoShown();

    // Registers the four natives above and NativeMessageEntry with
    // engine::InboundCalls. Runs from a static initialiser of this file (so
    // the JNI library, linked whole, has them from its load on) and from the
    // renderer entry's first call (so hosts that link the game library
    // normally have them too); calling it again changes nothing.
    static void registerInboundCalls();
};
