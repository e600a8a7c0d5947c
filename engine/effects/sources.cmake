list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PropertyList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmbeddedImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
)
# Embedded particle images are usually gzip-compressed. zlib comes with
# libpng (under SDL2_image); without it only uncompressed images are read.
find_package(ZLIB QUIET)
if(ZLIB_FOUND)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/EmbeddedImage.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS GRUBBLESTOMPS_HAVE_ZLIB=1)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/EmbeddedImage.cpp APPEND PROPERTY
    INCLUDE_DIRECTORIES ${ZLIB_INCLUDE_DIRS})
  # The engine target is made after the module lists are read.
  cmake_language(DEFER CALL target_link_libraries engine PRIVATE ${ZLIB_LIBRARIES})
endif()
