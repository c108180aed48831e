clavorune_add_gtest(test_displayinfo LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DisplayInfoTest.cpp
  LIBS cl_window)
clavorune_add_gtest(test_shell_loop LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellLoopTest.cpp
  LIBS cl_shell)
