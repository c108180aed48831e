# The installation's first settings: staged beside the programs and
# installed under share/clavorune/ (the programs look in both places).
include(GNUInstallDirs)
configure_file(${CMAKE_CURRENT_LIST_DIR}/settings/settings.conf
               ${CLAVORUNE_STAGE_DIR}/settings.conf COPYONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/settings/settings.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/clavorune)
