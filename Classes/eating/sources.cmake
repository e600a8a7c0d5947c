list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EatingFood_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EatingCompition_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DressUp_PlayArea.cpp
)
