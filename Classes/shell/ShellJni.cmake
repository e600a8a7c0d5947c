include_guard(GLOBAL)
# The JNI names of the game's own natives: those of the Java bridge class
# AndroidJNI (banner room, share done, video-ad notices) and the native-message
# bridge's entry. Their Java classes belong to the Java part, so the class
# paths are cache variables; the mangled symbol names are generated here, at
# configure time, into shell/ShellJniNames.h in the build tree.
include(${PROJECT_SOURCE_DIR}/cmake/JniNames.cmake)

# Also declared by shell.cmake with the same default (whichever is read first
# makes the cache entry).
set(GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS "org/grubblestomps/app/AndroidJNI" CACHE STRING
    "JNI class path of the Java bridge class AndroidJNI (SaveImageAndroidJNI and the banner-room natives)")
set(GRUBBLESTOMPS_JAVA_NATIVE_MESSAGE_CLASS "org/grubblestomps/engine/NativeMessageBridge" CACHE STRING
    "JNI class path of the native-message bridge's Java class (NativeMessageEntry)")

string(REPLACE "." "/" GRUBBLESTOMPS_ANDROIDJNI_CLASS_SLASHES "${GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS}")
string(REPLACE "." "/" GRUBBLESTOMPS_NATIVE_MESSAGE_CLASS_SLASHES "${GRUBBLESTOMPS_JAVA_NATIVE_MESSAGE_CLASS}")
grubble_jni_mangle(GRUBBLESTOMPS_ANDROIDJNI_JNI_PREFIX "${GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS}")
grubble_jni_mangle(GRUBBLESTOMPS_NATIVE_MESSAGE_JNI_PREFIX "${GRUBBLESTOMPS_JAVA_NATIVE_MESSAGE_CLASS}")

set(_shellJniDir ${PROJECT_BINARY_DIR}/generated/shell-jni)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ShellJniNames.h.in ${_shellJniDir}/shell/ShellJniNames.h @ONLY)
# Only the file that defines the natives reads the names.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AndroidJNI.cpp PROPERTIES
  INCLUDE_DIRECTORIES ${_shellJniDir})
