# The BMP reader behind the game's pictures (SDL2, no video needed).
add_library(cl_bitmapfile STATIC ${CMAKE_CURRENT_LIST_DIR}/BitmapFile.cpp)
target_include_directories(cl_bitmapfile PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(cl_bitmapfile PUBLIC PkgConfig::SDL2)
