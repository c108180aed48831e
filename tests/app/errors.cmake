clavorune_add_gtest(test_errors LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ErrorTest.cpp
  LIBS cl_errors)
