# Whole-file reading and crash-safe file replacement (song and MIDI files).
add_library(cl_fileio STATIC ${CMAKE_CURRENT_LIST_DIR}/FileIO.cpp)
target_include_directories(cl_fileio PUBLIC ${PROJECT_SOURCE_DIR})
