# The song books that ship with the game: every data/songs/<book>/<song>.msc
# is checked, converted by our own song tool and staged as
# Songs/<book>/<song>.kvs. A song that does not pass the check fails the
# build.
include(GNUInstallDirs)
file(GLOB clavorune_book_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/songs/*/*.msc")
set(clavorune_book_songs "")
foreach(source IN LISTS clavorune_book_sources)
  get_filename_component(book_folder "${source}" DIRECTORY)
  get_filename_component(book "${book_folder}" NAME)
  # Song titles may hold dots ("No. 1"): only the last extension goes.
  get_filename_component(song "${source}" NAME_WLE)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/songbooks/${book}/${song}")
  set(staged "${CLAVORUNE_SONGS_DIR}/${book}/${song}.kvs")
  add_custom_command(
    OUTPUT "${staged}"
    COMMAND clavorune-song check "${source}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/songbooks/${book}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${work}.msc"
    COMMAND clavorune-song convert "${work}.msc"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CLAVORUNE_SONGS_DIR}/${book}"
    COMMAND ${CMAKE_COMMAND} -E copy "${work}.kvs" "${staged}"
    DEPENDS "${source}" clavorune-song
    COMMENT "Checking and converting ${book}/${song}"
    VERBATIM)
  list(APPEND clavorune_book_songs "${staged}")
endforeach()
add_custom_target(clavorune_song_books ALL DEPENDS ${clavorune_book_songs})
install(DIRECTORY "${CLAVORUNE_SONGS_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/clavorune/Songs"
        FILES_MATCHING PATTERN "*.kvs")
