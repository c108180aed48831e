# Standard MIDI File export of a score.
add_library(cl_midifile STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MIDIEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIEventList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIScore.cpp)
target_include_directories(cl_midifile PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_midifile PUBLIC cl_songfile cl_score cl_time cl_errors)
