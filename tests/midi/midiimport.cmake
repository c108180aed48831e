clavorune_add_gtest(test_midiimport LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MIDIFileReaderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MIDIImportTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MIDIRoundTripTest.cpp
  LIBS cl_midifile cl_songfile cl_score)
clavorune_add_benchmark(bench_midiimport
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MIDIImportBenchmark.cpp
  LIBS cl_midifile cl_songfile cl_score)
if(TARGET bench_midiimport)
  target_include_directories(bench_midiimport PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
