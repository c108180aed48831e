# Statistics of right and wrong answers, and the column of result pictures.
add_library(cl_results STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ResultColumn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Statistics.cpp)
target_include_directories(cl_results PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_results PUBLIC cl_render cl_time)
