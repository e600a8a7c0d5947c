list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SportsTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SportsPlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rugby_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tennis_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FootBall_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasketBall_PlayArea.cpp
)
