clavorune_add_gtest(test_signals LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SignalTranslatorTest.cpp
  LIBS cl_signals Threads::Threads)
