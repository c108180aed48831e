# An OpenGL context without a display (EGL surfaceless), for tests and tools.
add_library(cl_offscreen_gl STATIC ${CMAKE_CURRENT_LIST_DIR}/OffscreenGL.cpp)
target_include_directories(cl_offscreen_gl PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_offscreen_gl PUBLIC cl_errors PkgConfig::EGL PkgConfig::GL)
