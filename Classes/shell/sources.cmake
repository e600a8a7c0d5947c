list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Globals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demoClass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoogleAnalytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplashActivity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelloWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GP_Map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelTable.cpp
)
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BannerRoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AndroidJNI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeMessageBridge.cpp
)
# The JNI names of AndroidJNI.cpp's natives, generated from the class paths.
include(${CMAKE_CURRENT_LIST_DIR}/ShellJni.cmake)
list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TitleSettingsPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlertView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EXZoomController.cpp
)
list(APPEND GAME_SOURCES ${CMAKE_CURRENT_LIST_DIR}/JavaHost.cpp)
