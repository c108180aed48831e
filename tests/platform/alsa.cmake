clavorune_add_gtest(test_alsa_names LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AlsaMIDITest.cpp
  LIBS cl_midi_system cl_midi)

# Needs /dev/snd/seq; skips with the reason where it is missing.
clavorune_add_gtest(test_alsa_live LABELS alsa
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AlsaLiveTest.cpp
  LIBS cl_alsa_midi)
