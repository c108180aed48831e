clavorune_add_gtest(test_score LABELS unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StaffObjectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaffObjectListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaffObjectArrayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NotationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SongRunTest.cpp
  LIBS cl_score)

clavorune_add_benchmark(bench_score
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScoreBenchmark.cpp
  LIBS cl_score)
