clavorune_add_gtest(test_sdl_events LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SdlEventsTest.cpp
  LIBS cl_sdl)
clavorune_add_gtest(test_single_instance LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceTest.cpp
  LIBS cl_sdl)
