# Standard MIDI File reading and its import into a score.
target_sources(cl_midifile PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MIDIFileReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIImport.cpp)
