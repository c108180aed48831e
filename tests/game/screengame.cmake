clavorune_add_gtest(test_screengame LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenGameTest.cpp
  LIBS cl_screengame)

# The shared resources from the stage and the MIDI devices of activation,
# with an offscreen context and the fake MIDI devices.
clavorune_add_gtest(test_screengame_resources LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenGameResourcesTest.cpp
  LIBS cl_screengame cl_offscreen_gl)
