# The library mode of clavorune-snapshot: the song browser over a folder.
target_sources(clavorune-snapshot PRIVATE ${CMAKE_CURRENT_LIST_DIR}/snapshot/LibrarySnapshot.cpp)
target_link_libraries(clavorune-snapshot PRIVATE cl_library)
