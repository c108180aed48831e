# Drawing: root classes, bitmaps and textures, the outline font and text.
# Sources are listed by name: other areas keep their own targets in render/.
add_library(cl_render STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DrawingSpace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Object.cpp)
target_include_directories(cl_render PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_render PUBLIC cl_errors PkgConfig::GL PkgConfig::GLU)
