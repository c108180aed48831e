clavorune_add_gtest(test_midifile LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MIDIFileTest.cpp
  LIBS cl_midifile)
