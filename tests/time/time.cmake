clavorune_add_gtest(test_time LABELS unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClockTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeObjectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeStateArrayTest.cpp
  LIBS cl_time)
