# The score model: staff objects, the timed score, measures and notation
# (no window, no GL).
file(GLOB cl_score_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(cl_score STATIC ${cl_score_sources})
target_include_directories(cl_score PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_score PUBLIC cl_time cl_errors)
