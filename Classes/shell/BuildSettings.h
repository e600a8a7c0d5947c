#pragma once

// Values fixed at build time by Classes/shell/shell.cmake (CMake cache
// variables). The Java classes' package paths belong to the Java part.

#ifndef GRUBBLESTOMPS_JAVA_MAIN_ACTIVITY_CLASS
#define GRUBBLESTOMPS_JAVA_MAIN_ACTIVITY_CLASS "org/grubblestomps/app/MainActivity"
#endif
#ifndef GRUBBLESTOMPS_JAVA_ENGINE_ACTIVITY_CLASS
#define GRUBBLESTOMPS_JAVA_ENGINE_ACTIVITY_CLASS "org/grubblestomps/engine/EngineActivity"
#endif
#ifndef GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS
#define GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS "org/grubblestomps/app/AndroidJNI"
#endif
#ifndef GRUBBLESTOMPS_JAVA_ANALYTICS_CLASS
#define GRUBBLESTOMPS_JAVA_ANALYTICS_CLASS "org/grubblestomps/app/GoogleAnalyticsBridge"
#endif
#ifndef GRUBBLESTOMPS_ANALYTICS_TRACKING_ID
#define GRUBBLESTOMPS_ANALYTICS_TRACKING_ID "UA-00000000-0"
#endif

namespace shell {

// JNI class paths (slashes) of the four Java classes the shell calls, by role.
inline constexpr const char* kMainActivityClass = GRUBBLESTOMPS_JAVA_MAIN_ACTIVITY_CLASS;
inline constexpr const char* kEngineActivityClass = GRUBBLESTOMPS_JAVA_ENGINE_ACTIVITY_CLASS;
inline constexpr const char* kAndroidJniClass = GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS;
inline constexpr const char* kAnalyticsClass = GRUBBLESTOMPS_JAVA_ANALYTICS_CLASS;

// The roles the event log shows for them.
inline constexpr const char* kMainActivityRole = "main-activity";
inline constexpr const char* kEngineActivityRole = "engine-activity";
inline constexpr const char* kAndroidJniRole = "android-jni";
inline constexpr const char* kAnalyticsRole = "analytics";

// The Google Analytics tracking id the launch step sets.
inline constexpr const char* kAnalyticsTrackingId = GRUBBLESTOMPS_ANALYTICS_TRACKING_ID;

} // namespace shell
