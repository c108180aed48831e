clavorune_add_gtest(test_songtool LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongToolTest.cpp)
add_dependencies(test_songtool clavorune-song)
