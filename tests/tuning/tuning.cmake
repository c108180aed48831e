clavorune_add_gtest(test_tuning_pages LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuningPagesTest.cpp
  LIBS cl_tuning)
