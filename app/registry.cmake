# The settings store, shared by the game and the settings program.
add_library(cl_registry STATIC ${CMAKE_CURRENT_LIST_DIR}/Registry.cpp)
target_include_directories(cl_registry PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_registry PUBLIC cl_errors cl_settingsfile)
