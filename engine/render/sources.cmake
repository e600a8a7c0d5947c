list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceholderImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlRenderer.cpp
)
