# The score on screen: placement arithmetic (no GL) and drawing read back
# from an offscreen context (needs the staged picture set).
clavorune_add_gtest(test_staff_placement LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StaffPlacementTest.cpp
  LIBS cl_staff)
clavorune_add_gtest(test_staff_draw LABELS gl
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StaffDrawTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotePictureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkPictureTest.cpp
  LIBS cl_staff cl_offscreen_gl)
add_dependencies(test_staff_draw clavorune-picture-set)
# The stage also when the test's environment does not name it.
target_compile_definitions(test_staff_draw PRIVATE CLAVORUNE_TEST_STAGE_DIR="${CLAVORUNE_STAGE_DIR}")

# One frame of a full staff page: time, GL calls and allocations per frame.
# Run with CLAVORUNE_STAGE_DIR=build/stage and EGL_PLATFORM=surfaceless.
clavorune_add_benchmark(bench_staff_page
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StaffPageBenchmark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GLCallCounter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AllocationCounter.cpp
  LIBS cl_staff cl_offscreen_gl ${CMAKE_DL_LIBS})
if(TARGET bench_staff_page)
  target_include_directories(bench_staff_page PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
