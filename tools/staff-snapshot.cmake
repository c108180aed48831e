# The song mode of clavorune-snapshot: a staff page with a song at a moment.
target_sources(clavorune-snapshot PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/SongSnapshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/SongView.cpp)
target_link_libraries(clavorune-snapshot PRIVATE cl_staff cl_songfile)
