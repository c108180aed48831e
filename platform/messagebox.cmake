# Message boxes (SDL2), used by every program and by the MIDI code.
add_library(cl_messagebox STATIC ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp)
target_include_directories(cl_messagebox PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_messagebox PUBLIC PkgConfig::SDL2 PRIVATE PkgConfig::GTK3)
