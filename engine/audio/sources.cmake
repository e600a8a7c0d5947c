list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioEngineBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingAudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlMixerAudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TeeAudioEngine.cpp
)
