clavorune_add_gtest(test_registry LABELS unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegistryTest.cpp
  LIBS cl_registry)
