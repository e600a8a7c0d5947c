list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Germs_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Washing_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sewing_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Iron_PlayArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GarmentPile.cpp
)
