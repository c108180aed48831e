clavorune_add_gtest(test_synth LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SynthesizerTest.cpp
  LIBS cl_synth cl_midi)
