list(APPEND ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SettingValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonFileStore.cpp
)
