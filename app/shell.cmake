# The display-mode list (no window; shared with the settings program).
add_library(cl_displayinfo STATIC ${CMAKE_CURRENT_LIST_DIR}/DisplayInfo.cpp)
target_include_directories(cl_displayinfo PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_displayinfo PUBLIC cl_errors)

# The game window, its GL context and the display switch.
add_library(cl_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GLWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DisplaySwitch.cpp)
target_include_directories(cl_window PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_window PUBLIC cl_displayinfo cl_sdl cl_messagebox PkgConfig::SDL2 PkgConfig::GL PkgConfig::PNG)

# Entry routine, frame loop and window procedure.
add_library(cl_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Splash.cpp)
target_include_directories(cl_shell PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_shell PUBLIC cl_window cl_screengame cl_registry cl_signals cl_sdl cl_messagebox cl_render)

# The game program.
add_executable(clavorune ${CMAKE_CURRENT_LIST_DIR}/Main.cpp)
target_link_libraries(clavorune PRIVATE cl_shell cl_pianogame)
