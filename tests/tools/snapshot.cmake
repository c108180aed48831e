clavorune_add_gtest(test_snapshot LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SnapshotTest.cpp
  LIBS PkgConfig::PNG)
target_compile_definitions(test_snapshot PRIVATE CLAVORUNE_SNAPSHOT="$<TARGET_FILE:clavorune-snapshot>")
add_dependencies(test_snapshot clavorune-snapshot)
