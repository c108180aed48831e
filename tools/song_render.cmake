# clavorune-song render: after song.cmake, which makes the tool.
target_sources(clavorune-song PRIVATE ${CMAKE_CURRENT_LIST_DIR}/song/RenderCommand.cpp)
target_link_libraries(clavorune-song PRIVATE cl_song_render)
