# clavorune-song: converts text songs, exports MIDI files, lists songs.
# Another area adds a subcommand with a fragment sorted after this one, e.g.
#   target_sources(clavorune-song PRIVATE ${CMAKE_CURRENT_LIST_DIR}/song/RenderCommand.cpp)
add_executable(clavorune-song
  ${CMAKE_CURRENT_LIST_DIR}/song/SongTool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song/ConvertCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song/MidiCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song/InfoCommand.cpp)
target_include_directories(clavorune-song PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(clavorune-song PRIVATE cl_midifile cl_songfile cl_score cl_signals cl_errors)
