target_sources(clavorune-song PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/song/CheckCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/song/SongCheck.cpp)
