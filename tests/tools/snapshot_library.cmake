# The snapshot tool's library mode, run on small libraries of its own.
clavorune_add_gtest(test_library_snapshot LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibrarySnapshotTest.cpp
  LIBS PkgConfig::PNG)
target_compile_definitions(test_library_snapshot PRIVATE CLAVORUNE_SNAPSHOT="$<TARGET_FILE:clavorune-snapshot>")
add_dependencies(test_library_snapshot clavorune-snapshot clavorune-picture-set)
