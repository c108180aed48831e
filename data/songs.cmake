# The built-in song: converted from its text source by our own song tool.
set(clavorune_demo_source "${CMAKE_CURRENT_LIST_DIR}/songs/French Song Demo.msc")
set(clavorune_demo_work "${CMAKE_CURRENT_BINARY_DIR}/songs/French Song Demo")
set(clavorune_demo_song "${CLAVORUNE_DATA_DIR}/French Song Demo.kvs")
add_custom_command(
  OUTPUT "${clavorune_demo_song}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/songs"
  COMMAND ${CMAKE_COMMAND} -E copy "${clavorune_demo_source}" "${clavorune_demo_work}.msc"
  COMMAND clavorune-song convert "${clavorune_demo_work}.msc"
  COMMAND ${CMAKE_COMMAND} -E copy "${clavorune_demo_work}.kvs" "${clavorune_demo_song}"
  DEPENDS "${clavorune_demo_source}" clavorune-song
  COMMENT "Converting the built-in song"
  VERBATIM)
add_custom_target(clavorune_demo_song ALL DEPENDS "${clavorune_demo_song}")
