# Settings files: parsing, writing, locking, and where they live.
add_library(cl_settingsfile STATIC ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp)
target_include_directories(cl_settingsfile PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_settingsfile PUBLIC cl_fileio)
