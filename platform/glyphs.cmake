# Glyph outlines of a system font as filled triangles (fontconfig, FreeType, GLU).
add_library(cl_glyphs STATIC ${CMAKE_CURRENT_LIST_DIR}/GlyphOutlines.cpp)
target_include_directories(cl_glyphs PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_glyphs PUBLIC PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::GLU)
