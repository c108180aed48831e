clavorune_add_gtest(test_glyphs LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlyphOutlinesTest.cpp
  LIBS cl_glyphs)
