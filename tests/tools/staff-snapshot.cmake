# The snapshot tool's song mode, run on the built-in song.
clavorune_add_gtest(test_song_snapshot LABELS gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SongSnapshotTest.cpp
  LIBS PkgConfig::PNG)
target_compile_definitions(test_song_snapshot PRIVATE
  CLAVORUNE_SNAPSHOT="$<TARGET_FILE:clavorune-snapshot>"
  CLAVORUNE_DEMO_SONG="${CLAVORUNE_DATA_DIR}/French Song Demo.kvs")
add_dependencies(test_song_snapshot clavorune-snapshot clavorune_demo_song clavorune-picture-set)
