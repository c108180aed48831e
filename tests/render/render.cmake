# Drawing tests: values without GL (unit) and drawing read back from an
# offscreen context (gl).
clavorune_add_gtest(test_render LABELS gl
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ObjectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeWatchDrawTest.cpp
  LIBS cl_render cl_timewatch cl_offscreen_gl)

clavorune_add_benchmark(bench_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBenchmark.cpp
  LIBS cl_render cl_offscreen_gl)
