# The MIDI devices of the machine under the MIDI port: the backend interface
# with its result texts, the ALSA sequencer, the built-in synthesizer, and
# the system's device list that joins them.
add_library(cl_midi_backend STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MIDIBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CombinedMIDIOutput.cpp)
target_include_directories(cl_midi_backend PUBLIC ${PROJECT_SOURCE_DIR})

add_library(cl_midi_system STATIC ${CMAKE_CURRENT_LIST_DIR}/SystemMIDI.cpp)
target_link_libraries(cl_midi_system PUBLIC cl_alsa_midi cl_synth)
