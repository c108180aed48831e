clavorune_add_gtest(test_tuning_pages LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuningPagesTest.cpp
  LIBS cl_tuning)

clavorune_add_gtest(test_tuning_sheet LABELS xvfb
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuningSheetTest.cpp
  LIBS cl_tuning_sheet)

# The staged program itself, driven with xdotool; one sheet at a time, as
# keys go to the focused window.
clavorune_add_gtest(test_tuning_end_to_end LABELS xvfb
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TuningEndToEndTest.cpp
  LIBS cl_midi_system)
add_dependencies(test_tuning_end_to_end clavorune-tuning)
