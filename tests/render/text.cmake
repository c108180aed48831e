clavorune_add_gtest(test_windows1252 LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Windows1252Test.cpp
  LIBS cl_render cl_offscreen_gl)
