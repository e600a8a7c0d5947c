# Build settings of the app shell: the Java part's class paths (they belong to
# the Java part, which fixes them) and the analytics tracking id.
set(GRUBBLESTOMPS_JAVA_MAIN_ACTIVITY_CLASS "org/grubblestomps/app/MainActivity" CACHE STRING
    "Java class (slashes or dots) of the app's main activity (showMore, hideMore, mainScreenTrue, mainScreenFalse, getInstance)")
set(GRUBBLESTOMPS_JAVA_ENGINE_ACTIVITY_CLASS "org/grubblestomps/engine/EngineActivity" CACHE STRING
    "Java class (slashes or dots) of the engine's Java activity (showInterstitialAd)")
set(GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS "org/grubblestomps/app/AndroidJNI" CACHE STRING
    "Java class (slashes or dots) of the Java bridge class AndroidJNI (SaveImageAndroidJNI and the banner-room natives)")
set(GRUBBLESTOMPS_JAVA_ANALYTICS_CLASS "org/grubblestomps/app/GoogleAnalyticsBridge" CACHE STRING
    "Java class (slashes or dots) of the Java analytics class (setTrackerWithTrackingId, sendScreen)")
set(GRUBBLESTOMPS_ANALYTICS_TRACKING_ID "UA-00000000-0" CACHE STRING
    "Google Analytics tracking id set at launch")

# Dots or slashes may be given; the JNI lookups take slashes.
foreach(_var MAIN_ACTIVITY ENGINE_ACTIVITY ANDROIDJNI ANALYTICS)
  string(REPLACE "." "/" _shell_${_var}_CLASS "${GRUBBLESTOMPS_JAVA_${_var}_CLASS}")
endforeach()

# PUBLIC: the tests and tools that check the calls see the same values.
target_compile_definitions(game PUBLIC
  GRUBBLESTOMPS_JAVA_MAIN_ACTIVITY_CLASS="${_shell_MAIN_ACTIVITY_CLASS}"
  GRUBBLESTOMPS_JAVA_ENGINE_ACTIVITY_CLASS="${_shell_ENGINE_ACTIVITY_CLASS}"
  GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS="${_shell_ANDROIDJNI_CLASS}"
  GRUBBLESTOMPS_JAVA_ANALYTICS_CLASS="${_shell_ANALYTICS_CLASS}"
  GRUBBLESTOMPS_ANALYTICS_TRACKING_ID="${GRUBBLESTOMPS_ANALYTICS_TRACKING_ID}")
