clavorune_add_gtest(test_midiimport LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MIDIFileReaderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MIDIImportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MIDIRoundTripTest.cpp
  LIBS cl_midifile cl_songfile cl_score)
