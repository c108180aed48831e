# The MIDI port, the device table and the input callback.
add_library(cl_midi STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MIDI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MIDIDevices.cpp)
target_include_directories(cl_midi PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_midi PUBLIC cl_errors cl_messagebox cl_midi_system Threads::Threads)

# The music box and the metronome, which play through the port.
add_library(cl_musicbox STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MusicBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Metronome.cpp)
target_include_directories(cl_musicbox PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_musicbox PUBLIC cl_midi cl_time cl_score)
