# The picture generator: draws every bitmap pair the game loads into
# stage/Data, the program icons into stage/icons and a contact sheet of the
# whole set into the build folder. It runs on every clean build.
add_library(clavorune-picture-drawing STATIC
  pictures/Picture.cpp
  pictures/Raster.cpp
  pictures/MusicFont.cpp
  pictures/Style.cpp
  pictures/Notation.cpp
  pictures/Glows.cpp
  pictures/Garden.cpp
  pictures/Critters.cpp
  pictures/Icons.cpp
  pictures/ContactSheet.cpp)
target_include_directories(clavorune-picture-drawing PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(clavorune-picture-drawing PUBLIC PkgConfig::CAIRO PkgConfig::FREETYPE)

add_executable(clavorune-pictures pictures/main.cpp)
target_link_libraries(clavorune-pictures PRIVATE clavorune-picture-drawing PkgConfig::FONTCONFIG)
# A build tool, not part of the ready-to-run folder.
set_target_properties(clavorune-pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The music symbols come from the Emmentaler font of Debian's lilypond-fonts,
# whose folder carries LilyPond's version.
file(GLOB CLAVORUNE_MUSIC_FONTS /usr/share/lilypond/*/fonts/otf/emmentaler-20.otf)
list(SORT CLAVORUNE_MUSIC_FONTS COMPARE NATURAL)
list(POP_BACK CLAVORUNE_MUSIC_FONTS CLAVORUNE_MUSIC_FONT)
if(NOT CLAVORUNE_MUSIC_FONT)
  message(FATAL_ERROR "The Emmentaler music font is missing: install the Debian package lilypond-fonts")
endif()

set(CLAVORUNE_ICONS_DIR ${CLAVORUNE_STAGE_DIR}/icons)
set(CLAVORUNE_CONTACT_SHEET ${CMAKE_BINARY_DIR}/pictures-contact-sheet.png)
set(_pictures_stamp ${CMAKE_BINARY_DIR}/pictures.stamp)
add_custom_command(
  OUTPUT ${_pictures_stamp}
  BYPRODUCTS ${CLAVORUNE_CONTACT_SHEET}
  COMMAND clavorune-pictures --data ${CLAVORUNE_DATA_DIR} --icons ${CLAVORUNE_ICONS_DIR}
          --sheet ${CLAVORUNE_CONTACT_SHEET} --font ${CLAVORUNE_MUSIC_FONT}
  COMMAND ${CMAKE_COMMAND} -E touch ${_pictures_stamp}
  DEPENDS clavorune-pictures ${CLAVORUNE_MUSIC_FONT}
  COMMENT "Drawing the picture set"
  VERBATIM)
add_custom_target(clavorune-picture-set ALL DEPENDS ${_pictures_stamp})
