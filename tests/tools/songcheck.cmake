clavorune_add_gtest(test_songcheck LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongCheckTest.cpp)
add_dependencies(test_songcheck clavorune-song)
add_dependencies(test_songcheck clavorune_song_books)
