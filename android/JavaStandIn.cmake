include_guard(GLOBAL)
# The stand-in for the app's Java part, used by the JVM tests. Its classes'
# package paths are the build's class-path cache variables, so the sources are
# configured from java/*.java.in into the build tree rather than kept with
# package lines that could drift from them.
#
# grubble_android_java_sources(OUT_FILES DIR)
#   Writes the stand-in's sources under DIR (one folder per package) and sets
#   OUT_FILES to their paths.

# Template file => the cache variable holding that class's JNI class path.
set(GRUBBLESTOMPS_ANDROID_STANDIN_CLASSES
  "MainActivity=GRUBBLESTOMPS_JAVA_MAIN_ACTIVITY_CLASS"
  "EngineActivity=GRUBBLESTOMPS_JAVA_ENGINE_ACTIVITY_CLASS"
  "AndroidJNI=GRUBBLESTOMPS_JAVA_ANDROIDJNI_CLASS"
  "Analytics=GRUBBLESTOMPS_JAVA_ANALYTICS_CLASS"
  "EngineRenderer=GRUBBLESTOMPS_ENGINE_RENDERER_CLASS"
  "NativeMessageBridge=GRUBBLESTOMPS_JAVA_NATIVE_MESSAGE_CLASS")

# grubble_java_class_parts(CLASS_PATH PACKAGE_OUT NAME_OUT)
#   "org/example/Foo" (or dots) => "org.example" and "Foo". A top-level class
#   in a named package is required: the stand-in writes one file per class.
function(grubble_java_class_parts classPath packageOut nameOut)
  string(REPLACE "." "/" path "${classPath}")
  if(NOT path MATCHES "^([A-Za-z_][A-Za-z0-9_]*/)+[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "The Java stand-in needs a top-level class in a package, not '${classPath}'")
  endif()
  string(FIND "${path}" "/" lastSlash REVERSE)
  string(SUBSTRING "${path}" 0 ${lastSlash} packagePath)
  math(EXPR nameStart "${lastSlash} + 1")
  string(SUBSTRING "${path}" ${nameStart} -1 name)
  string(REPLACE "/" "." package "${packagePath}")
  set(${packageOut} "${package}" PARENT_SCOPE)
  set(${nameOut} "${name}" PARENT_SCOPE)
endfunction()

function(grubble_android_java_sources outFiles dir)
  set(files)
  set(seen)
  foreach(entry IN LISTS GRUBBLESTOMPS_ANDROID_STANDIN_CLASSES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 template)
    list(GET parts 1 variable)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
      message(FATAL_ERROR "The Java stand-in needs the class path variable ${variable}")
    endif()
    grubble_java_class_parts("${${variable}}" JAVA_PACKAGE JAVA_CLASS)
    string(REPLACE "." "/" packageDir "${JAVA_PACKAGE}")
    set(file "${dir}/${packageDir}/${JAVA_CLASS}.java")
    if(file IN_LIST seen)
      message(FATAL_ERROR "Two Java roles share the class ${JAVA_PACKAGE}.${JAVA_CLASS}")
    endif()
    list(APPEND seen "${file}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/java/${template}.java.in "${file}" @ONLY)
    list(APPEND files "${file}")
  endforeach()
  set(${outFiles} ${files} PARENT_SCOPE)
endfunction()
