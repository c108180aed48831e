clavorune_add_gtest(test_statistics LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StatisticsTest.cpp
  LIBS cl_results)

clavorune_add_gtest(test_result_column LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResultColumnTest.cpp
  LIBS cl_results cl_offscreen_gl)
