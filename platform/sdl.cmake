# SDL behind the shell's small interfaces: display modes, window messages,
# key codes and the asynchronous key state; the single-instance socket.
add_library(cl_sdl STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SdlDisplayModes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlMessageQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyCodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AsyncKeyState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp)
target_include_directories(cl_sdl PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_sdl PUBLIC cl_displayinfo PkgConfig::SDL2)
