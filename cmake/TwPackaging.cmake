# Where `cmake --install` puts the game, in the standard places of a Linux desktop, and the Debian
# package CPack builds from the same rules (`cpack -G DEB` in the build folder).
#
# The installed game finds its assets relative to its executable: bin/../share/tarnwhistle
# (engine/AssetFile.cpp), so any prefix works without a rebuild.
include(GNUInstallDirs)

install(TARGETS tarnwhistle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwhistle)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnwhistle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TW_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME tarnwhistle)
set(CPACK_PACKAGE_VENDOR "Tarnwhistle")
set(CPACK_PACKAGE_CONTACT "Tarnwhistle developers <tarnwhistle@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Endless one-finger stair climb with a sticker collection")
set(CPACK_PACKAGE_DESCRIPTION
    "Tap to walk, swipe up to jump, swipe down to crouch: climb a generated staircase against the clock, "
    "earn coins, open sticker packs and fill the album. Plays with the mouse, the keyboard or a game controller.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries the executable links (ldd), and the font every text is drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6 (>= 12), libgcc-s1, libsdl2-2.0-0 (>= 2.26), libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, "
    "libsdl2-mixer-2.0-0, libbox2d2, libssl3, fonts-dejavu-core")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
include(CPack)
