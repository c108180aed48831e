# Binary and text song files: headers, description, the object loop and
# their errors. The staff objects' own records live with them in the score,
# which knows these files only through score/StaffObjectFile.h.
file(GLOB cl_songfile_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(cl_songfile STATIC ${cl_songfile_sources})
target_include_directories(cl_songfile PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_songfile PUBLIC cl_score cl_fileio cl_errors)
