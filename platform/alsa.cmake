# MIDI devices of the ALSA sequencer.
add_library(cl_alsa_midi STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AlsaPortTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlsaMIDI.cpp)
target_link_libraries(cl_alsa_midi PUBLIC cl_midi_backend PkgConfig::ALSA Threads::Threads)
