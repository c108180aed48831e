# Text for the outline font: UTF-8 names shown through the Windows-1252 set.
target_sources(cl_render PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Windows1252.cpp)
