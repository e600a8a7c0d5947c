include_guard(GLOBAL)
# The engine renderer's natives (engine/platform/EngineNatives.cpp) and the
# inbound-call registry, added to the `engine` target; the JNI symbol names of
# the natives come from the class path below, mangled at configure time.
include(${CMAKE_CURRENT_LIST_DIR}/JniNames.cmake)

set(GRUBBLESTOMPS_ENGINE_RENDERER_CLASS "org/grubblestomps/engine/EngineRenderer" CACHE STRING
    "Java class (slashes or dots) that declares the engine renderer's natives")

string(REPLACE "." "/" GRUBBLESTOMPS_ENGINE_RENDERER_CLASS_SLASHES "${GRUBBLESTOMPS_ENGINE_RENDERER_CLASS}")
grubble_jni_mangle(GRUBBLESTOMPS_ENGINE_RENDERER_JNI_PREFIX "${GRUBBLESTOMPS_ENGINE_RENDERER_CLASS}")
set(GRUBBLESTOMPS_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/EngineRendererJni.h.in
  ${GRUBBLESTOMPS_GENERATED_INCLUDE_DIR}/engine/platform/EngineRendererJni.h @ONLY)

target_include_directories(engine PUBLIC ${GRUBBLESTOMPS_GENERATED_INCLUDE_DIR})
# Only those engine/platform/sources.cmake does not list already.
get_target_property(_engineSources engine SOURCES)
foreach(_source EngineNatives.cpp InboundCalls.cpp)
  set(_path ${PROJECT_SOURCE_DIR}/engine/platform/${_source})
  if(NOT _path IN_LIST _engineSources)
    target_sources(engine PRIVATE ${_path})
  endif()
endforeach()
