# The score on screen: staffs, the staff page and the pictures of the score's
# objects (true notes, flower notes, rests, octave marks, tuplets).
add_library(cl_staff STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Bracket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClefStaffs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlowerNotePicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotePicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OctavePicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SharedBitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Staff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriolPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrueNotePicture.cpp)
target_include_directories(cl_staff PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_staff PUBLIC cl_render cl_score cl_time PkgConfig::GL)
