# clavorune-snapshot: draws a drawing offscreen (EGL surfaceless) into a PNG.
# It lives in stage/ so that Data/ is beside it.
add_executable(clavorune-snapshot
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/Drawings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/Main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/PngFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/SnapshotRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/TestCard.cpp)
target_include_directories(clavorune-snapshot PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(clavorune-snapshot PRIVATE cl_render cl_timewatch cl_offscreen_gl cl_settingsfile PkgConfig::PNG)
