# The Debian package: `cpack -G DEB` in the build folder makes
# clavorune_<version>_<arch>.deb from the install rules (data/CMakeLists.txt),
# installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clavorune)
set(CPACK_PACKAGE_VENDOR Tarnwickhold)
set(CPACK_PACKAGE_CONTACT "Tarnwickhold <clavorune@tarnwickhold.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "piano-teaching game for electronic keyboards")
set(CPACK_PACKAGE_DESCRIPTION
    "Clavorune shows a song on a treble and a bass staff, waits at each note until\n"
    "the right key of a piano attached over MIDI goes down, and judges right,\n"
    "wrong and late keys. It plays a song first, or the other hand while one\n"
    "hand practises, through its own synthesizer with no setup.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; what they open
# at run time is named here: a General MIDI soundfont for the built-in
# synthesizer (the ones it looks for), the outline font's faces, and Mesa's
# drivers for OpenGL and for the snapshot tool's EGL.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont | fluid-soundfont-gm, fonts-liberation | fonts-dejavu-core, libgl1-mesa-dri, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fluid-soundfont-gm")
include(CPack)
