# Checks grubble_jni_mangle against names the JVM would look up.
# Run with: cmake -P JniNamesCheck.cmake
include(${CMAKE_CURRENT_LIST_DIR}/JniNames.cmake)

set(cases
  "org/grubblestomps/engine/EngineRenderer=Java_org_grubblestomps_engine_EngineRenderer"
  "org.example.Foo=Java_org_example_Foo"
  "com/my_company/game_x/Renderer=Java_com_my_1company_game_1x_Renderer"
  "a/Outer$Inner=Java_a_Outer_00024Inner"
  "Plain=Java_Plain")
set(failures 0)
foreach(case IN LISTS cases)
  string(FIND "${case}" "=" split)
  string(SUBSTRING "${case}" 0 ${split} input)
  math(EXPR rest "${split} + 1")
  string(SUBSTRING "${case}" ${rest} -1 expected)
  grubble_jni_mangle(actual "${input}")
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${input}: got ${actual}, expected ${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures EQUAL 0)
  message(STATUS "jni names: all cases pass")
endif()
