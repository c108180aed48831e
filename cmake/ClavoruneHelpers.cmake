# Shared build helpers.

# clavorune_add_gtest(<target> LABELS <unit|gl|xvfb|alsa>[;more]
#                     SOURCES <files...> [LIBS <targets...>] [ENVIRONMENT <VAR=value...>])
# One GoogleTest executable; each test case becomes one CTest test that
# carries the labels. Test binaries live in the build tree, not in stage/.
#  unit: no display, no GL.
#  gl:   an OpenGL context on Mesa's EGL surfaceless llvmpipe, no display.
#  xvfb: a real window; the test script provides DISPLAY (an Xvfb of its own).
#  alsa: needs /dev/snd/seq and skips with a reason without it.
function(clavorune_add_gtest target)
  cmake_parse_arguments(T "" "" "LABELS;SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_LABELS)
    message(FATAL_ERROR "clavorune_add_gtest(${target}): LABELS is required")
  endif()
  add_executable(${target} ${T_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
  set(env ${T_ENVIRONMENT}
      "CLAVORUNE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      "CLAVORUNE_STAGE_DIR=${CLAVORUNE_STAGE_DIR}")
  if("gl" IN_LIST T_LABELS)
    list(APPEND env "EGL_PLATFORM=surfaceless" "LIBGL_ALWAYS_SOFTWARE=1" "GALLIUM_DRIVER=llvmpipe")
  endif()
  # Parameterised cases are named by their name generators; without
  # NO_PRETTY_VALUES this CMake would append the printed value to the name.
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300)
  # gtest_discover_tests flattens list-valued properties into separate
  # arguments (only the first label and the first variable would survive),
  # so labels and environment are set by a script of our own that CTest
  # runs after the discovered tests have been added.
  # Tests with a real window run alone: they wait on the window system and
  # on message boxes, which other tests' load could hold back.
  # Test programs by label, for scripts that build only what they run
  # (build/test-targets-<label>.txt, written at the end of configuring).
  foreach(label IN LISTS T_LABELS)
    set_property(GLOBAL APPEND PROPERTY CLAVORUNE_TEST_TARGETS_${label} ${target})
    set_property(GLOBAL APPEND PROPERTY CLAVORUNE_TEST_LABELS ${label})
  endforeach()
  set(serial FALSE)
  if("xvfb" IN_LIST T_LABELS)
    set(serial TRUE)
  endif()
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${properties_file}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    LABELS [==[${T_LABELS}]==]\n"
    "    RUN_SERIAL ${serial}\n"
    "    ENVIRONMENT [==[${env}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# clavorune_add_benchmark(<target> SOURCES <files...> [LIBS <targets...>])
# Benchmarks are built with the tests but not run by CTest; run them from
# build/bench/.
function(clavorune_add_benchmark target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${target} ${B_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${target} PRIVATE benchmark::benchmark benchmark::benchmark_main ${B_LIBS})
endfunction()

# Writes build/test-targets-<label>.txt, one test program a line, for every
# label used: the sanitizer scripts build exactly the programs they run.
function(clavorune_write_test_target_lists)
  get_property(labels GLOBAL PROPERTY CLAVORUNE_TEST_LABELS)
  list(REMOVE_DUPLICATES labels)
  foreach(label IN LISTS labels)
    get_property(targets GLOBAL PROPERTY CLAVORUNE_TEST_TARGETS_${label})
    list(JOIN targets "\n" text)
    file(WRITE ${CMAKE_BINARY_DIR}/test-targets-${label}.txt "${text}\n")
  endforeach()
endfunction()
