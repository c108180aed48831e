# The game program.
add_executable(clavorune ${CMAKE_CURRENT_LIST_DIR}/Main.cpp)
