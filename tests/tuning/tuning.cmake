clavorune_add_gtest(test_tuning_pages LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuningPagesTest.cpp
  LIBS cl_tuning)

clavorune_add_gtest(test_tuning_sheet LABELS xvfb
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuningSheetTest.cpp
  LIBS cl_tuning_sheet)
