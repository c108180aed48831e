# The driver's script lines and state reports.
clavorune_add_gtest(test_script_lines LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptCommandTest.cpp
  LIBS cl_script)

# The driver as a program, in the stage on an offscreen surface.
clavorune_add_gtest(test_script LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptTest.cpp
  LIBS nlohmann_json::nlohmann_json PkgConfig::PNG)
target_compile_definitions(test_script PRIVATE CLAVORUNE_SCRIPT="$<TARGET_FILE:clavorune-script>")
add_dependencies(test_script clavorune-script)
