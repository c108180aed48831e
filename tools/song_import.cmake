target_sources(clavorune-song PRIVATE ${CMAKE_CURRENT_LIST_DIR}/song/ImportCommand.cpp)
