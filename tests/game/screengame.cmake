clavorune_add_gtest(test_screengame LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenGameTest.cpp
  LIBS cl_screengame)
