# Standard MIDI File export of a score.
file(GLOB cl_midifile_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/MIDIEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIEventList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIScore.cpp)
add_library(cl_midifile STATIC ${cl_midifile_sources})
target_include_directories(cl_midifile PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_midifile PUBLIC cl_songfile cl_score cl_time cl_errors)
