clavorune_add_gtest(test_displayinfo LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DisplayInfoTest.cpp
  LIBS cl_window)
clavorune_add_gtest(test_shell_loop LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellLoopTest.cpp
  LIBS cl_shell)

# The game with a division by zero in its third frame, for the end-to-end
# tests only: built beside the tests, never staged.
add_executable(clavorune_faulting ${CMAKE_CURRENT_LIST_DIR}/FaultingMain.cpp)
target_link_libraries(clavorune_faulting PRIVATE cl_shell)
set_target_properties(clavorune_faulting PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
clavorune_add_gtest(test_game_end_to_end LABELS xvfb
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EndToEndTest.cpp
  LIBS PkgConfig::X11)
target_compile_definitions(test_game_end_to_end PRIVATE
  CLAVORUNE_FAULTING_GAME="$<TARGET_FILE:clavorune_faulting>")
add_dependencies(test_game_end_to_end clavorune clavorune_faulting)
# One game per user at a time (the single-instance rule), and the keys go to
# the focused window: tests that start the game run one after another.
set(_shell_lock_file ${CMAKE_CURRENT_BINARY_DIR}/test_game_end_to_end_lock.cmake)
file(WRITE ${_shell_lock_file}
  "if(test_game_end_to_end_TESTS)\n"
  "  set_tests_properties(\${test_game_end_to_end_TESTS} PROPERTIES RESOURCE_LOCK clavorune_game_window)\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_shell_lock_file})
