clavorune_add_gtest(test_songfile LABELS unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LexemeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BinSongTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextSongTest.cpp
  LIBS cl_songfile)
clavorune_add_benchmark(bench_songfile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongFileBenchmark.cpp
  LIBS cl_midifile cl_songfile cl_score)
if(TARGET bench_songfile)
  target_include_directories(bench_songfile PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
