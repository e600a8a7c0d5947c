list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TouchDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GestureLayer.cpp
)
