# The game chain above the screen game: levels, the level process, the staff
# object game and the piano game.
add_library(cl_pianogame STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LevelGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelProcessGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffObjectGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZuveDiradGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZuveDiradPlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZuveDiradLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZuveDiradDraw.cpp)
target_include_directories(cl_pianogame PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_pianogame PUBLIC cl_screengame cl_musicbox cl_timewatch cl_results cl_library cl_songfile cl_score cl_staff cl_render)
