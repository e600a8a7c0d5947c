list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CallActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EaseActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstantActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JumpActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MoveActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionOffsetAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RepeatActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RotateActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScaleActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawn.cpp
)
