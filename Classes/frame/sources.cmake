list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FrameTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HandHint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InPlayButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultPopUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoundHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StepFeedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchRipple.cpp
)
