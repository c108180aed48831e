# The piano game on an offscreen context in the stage, with fake MIDI devices.
clavorune_add_gtest(test_pianogame LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PianoGameTest.cpp ${PROJECT_SOURCE_DIR}/tools/snapshot/PngFile.cpp
  LIBS cl_pianogame cl_offscreen_gl cl_registry PkgConfig::PNG)

clavorune_add_benchmark(bench_pianogame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PianoGameBenchmark.cpp ${PROJECT_SOURCE_DIR}/tests/render/AllocationCounter.cpp
  LIBS cl_pianogame cl_offscreen_gl cl_registry)
if(TARGET bench_pianogame)
  target_include_directories(bench_pianogame PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
