# Drawing: root classes, bitmaps and textures, the outline font and text.
# Sources are listed by name: other areas keep their own targets in render/.
add_library(cl_render STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Bitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitmapArray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawingSpace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconTextureCartoon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutlineFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringHelp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp)
target_include_directories(cl_render PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_render PUBLIC cl_errors cl_time cl_bitmapfile cl_glyphs PkgConfig::GL PkgConfig::GLU)
