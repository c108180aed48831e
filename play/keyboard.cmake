# The model of the learner's piano keys.
add_library(cl_keyboard STATIC ${CMAKE_CURRENT_LIST_DIR}/Keyboard.cpp)
target_include_directories(cl_keyboard PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_keyboard PUBLIC cl_midi cl_render)
