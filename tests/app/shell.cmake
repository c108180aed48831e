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

# One game per user at a time (the single-instance rule), keys go to the
# focused window, and a full-screen window covers the others: tests that
# open game windows hold this lock and run one after another.
function(clavorune_lock_game_window target)
  set(lock_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_lock.cmake)
  file(WRITE ${lock_file}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES RESOURCE_LOCK clavorune_game_window)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${lock_file})
endfunction()
clavorune_lock_game_window(test_game_end_to_end)

clavorune_add_gtest(test_glwindow LABELS xvfb
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLWindowTest.cpp
  LIBS cl_screengame)
clavorune_lock_game_window(test_glwindow)

clavorune_add_gtest(test_splash LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SplashTest.cpp
  LIBS cl_shell cl_offscreen_gl)

clavorune_add_gtest(test_entry LABELS xvfb
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntryTest.cpp
  LIBS cl_shell)
clavorune_lock_game_window(test_entry)
