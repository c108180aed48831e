clavorune_add_gtest(test_pictures LABELS unit
  SOURCES PictureSetTest.cpp
  LIBS clavorune-picture-drawing)
# The set is drawn by the build; the tests read what it wrote.
add_dependencies(test_pictures clavorune-picture-set)
# The stage folder also as a compile-time fallback for runs without the
# test environment.
target_compile_definitions(test_pictures PRIVATE CLAVORUNE_TEST_STAGE_DIR="${CLAVORUNE_STAGE_DIR}")
