list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PropertyList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmbeddedImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
)
