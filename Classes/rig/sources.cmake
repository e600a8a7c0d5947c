list(APPEND GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CharacterRig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExpressionTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EyeFollow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RigSettings.cpp
)
