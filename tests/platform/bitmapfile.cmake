clavorune_add_gtest(test_bitmapfile LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BitmapFileTest.cpp
  LIBS cl_bitmapfile)
