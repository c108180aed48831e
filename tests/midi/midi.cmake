clavorune_add_gtest(test_midi_port LABELS unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MIDIDevicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MIDIPortTest.cpp
  LIBS cl_midi)

clavorune_add_gtest(test_musicbox LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MusicBoxTest.cpp
  LIBS cl_musicbox)

# The input thread against the frame loop; run under ThreadSanitizer in CI.
clavorune_add_gtest(test_echo_stress LABELS "unit;threads"
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EchoStressTest.cpp
  LIBS cl_keyboard cl_musicbox)

# The echo path's cost with a busy frame loop: build/bench/bench_echo.
clavorune_add_benchmark(bench_echo
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EchoBenchmark.cpp
  LIBS cl_keyboard cl_musicbox cl_synth)

clavorune_add_gtest(test_song_render LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongRendererTest.cpp
  LIBS cl_song_render)
