clavorune_add_gtest(test_song_library LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongLibraryTest.cpp
  LIBS cl_library)

clavorune_add_gtest(test_song_library_image LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongLibraryImageTest.cpp
  LIBS cl_library cl_offscreen_gl)
