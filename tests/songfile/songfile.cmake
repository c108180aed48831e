clavorune_add_gtest(test_songfile LABELS unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LexemeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BinSongTest.cpp
  LIBS cl_songfile)
