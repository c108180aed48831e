# The built-in synthesizer (FluidSynth) as an output device and for rendering.
add_library(cl_synth STATIC ${CMAKE_CURRENT_LIST_DIR}/Synthesizer.cpp)
target_link_libraries(cl_synth PUBLIC cl_midi_backend PkgConfig::FLUIDSYNTH)
