clavorune_add_gtest(test_midifile LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MIDIFileTest.cpp
  LIBS cl_midifile)
clavorune_add_gtest(test_midiscore LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MIDIScoreTest.cpp
  LIBS cl_midifile cl_songfile cl_score)
