clavorune_add_gtest(test_timewatch LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TimeWatchTest.cpp
  LIBS cl_timewatch)
