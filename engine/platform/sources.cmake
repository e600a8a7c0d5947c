list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JniLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JavaBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JavaBridgeRecording.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JniJavaBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeMessageRegistry.cpp
)
list(APPEND ENGINE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Application.cpp)
