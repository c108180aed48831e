# The error types: part of every program and of the core.
add_library(cl_errors STATIC ${CMAKE_CURRENT_LIST_DIR}/Error.cpp)
target_include_directories(cl_errors PUBLIC ${PROJECT_SOURCE_DIR})
