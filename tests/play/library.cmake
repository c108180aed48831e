clavorune_add_gtest(test_song_library LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongLibraryTest.cpp
  LIBS cl_library)
