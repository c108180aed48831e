# libFuzzer target for the MIDI file reader and import (clang,
# -DCLAVORUNE_FUZZ=ON; see scripts/ci.d/30-fuzz.sh).
if(CLAVORUNE_FUZZ)
  add_executable(fuzz_midifile ${CMAKE_CURRENT_LIST_DIR}/fuzz/MIDIFileFuzz.cpp)
  set_target_properties(fuzz_midifile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(fuzz_midifile PRIVATE cl_midifile cl_songfile cl_score)
  target_link_options(fuzz_midifile PRIVATE -fsanitize=fuzzer)
endif()
