clavorune_add_gtest(test_keyboard LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeyboardTest.cpp
  LIBS cl_keyboard)
