# The song library on disk and its browser.
add_library(cl_library STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SongLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SongLibraryImage.cpp)
target_include_directories(cl_library PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_library PUBLIC cl_songfile cl_render)
