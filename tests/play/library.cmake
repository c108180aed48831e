clavorune_add_gtest(test_song_library LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongLibraryTest.cpp
  LIBS cl_library)

clavorune_add_gtest(test_song_library_image LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongLibraryImageTest.cpp
  LIBS cl_library cl_offscreen_gl)

clavorune_add_benchmark(bench_library
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryBenchmark.cpp
  LIBS cl_library cl_offscreen_gl)
if(TARGET bench_library)
  target_compile_definitions(bench_library PRIVATE CLAVORUNE_STAGE_FALLBACK="${CLAVORUNE_STAGE_DIR}")
endif()
