clavorune_add_gtest(test_pictures LABELS unit
  SOURCES PictureSetTest.cpp
  LIBS clavorune-picture-drawing)
# The set is drawn by the build; the tests read what it wrote.
add_dependencies(test_pictures clavorune-picture-set)
# The stage folder also as a compile-time fallback for runs without the
# test environment.
target_compile_definitions(test_pictures PRIVATE CLAVORUNE_TEST_STAGE_DIR="${CLAVORUNE_STAGE_DIR}"
  CLAVORUNE_PICTURE_GENERATOR="$<TARGET_FILE:clavorune-pictures>")

clavorune_add_gtest(test_picture_loading LABELS gl
  SOURCES PictureLoadTest.cpp
  LIBS cl_render cl_offscreen_gl)
add_dependencies(test_picture_loading clavorune-picture-set)
target_compile_definitions(test_picture_loading PRIVATE CLAVORUNE_TEST_STAGE_DIR="${CLAVORUNE_STAGE_DIR}")
