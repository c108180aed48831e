# clavorune-script: the game driven headless by a script (EGL surfaceless).
# It lives in stage/ beside the game and runs with the stage as working folder.
add_library(cl_script STATIC
  ${CMAKE_CURRENT_LIST_DIR}/script/ScriptCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script/ScriptDevices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script/ScriptGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script/ScriptHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script/ScriptState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot/PngFile.cpp)
target_include_directories(cl_script PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_script PUBLIC cl_shell cl_screengame cl_offscreen_gl
  nlohmann_json::nlohmann_json PkgConfig::PNG PkgConfig::SDL2)

add_executable(clavorune-script ${CMAKE_CURRENT_LIST_DIR}/script/Main.cpp)
target_link_libraries(clavorune-script PRIVATE cl_script cl_signals)
