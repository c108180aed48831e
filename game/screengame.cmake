# The root of the game class chain and the smallest concrete game.
add_library(cl_screengame STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ScreenGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClearScreenGame.cpp)
target_include_directories(cl_screengame PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_screengame PUBLIC cl_window cl_time cl_registry cl_sdl cl_midi cl_keyboard cl_staff cl_render PkgConfig::GL)
