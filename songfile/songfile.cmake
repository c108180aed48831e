# Binary and text song files. The staff objects' records are defined here
# but belong to the score's classes, so the score and the song files link
# each other.
file(GLOB cl_songfile_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(cl_songfile STATIC ${cl_songfile_sources})
target_include_directories(cl_songfile PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_songfile PUBLIC cl_score cl_fileio cl_errors)
target_link_libraries(cl_score PUBLIC cl_songfile)
