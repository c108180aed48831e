# Songs rendered offline through the built-in synthesizer into WAV files.
add_library(cl_song_render STATIC ${CMAKE_CURRENT_LIST_DIR}/SongRenderer.cpp)
target_include_directories(cl_song_render PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_song_render PUBLIC cl_score cl_synth cl_musicbox cl_errors)
