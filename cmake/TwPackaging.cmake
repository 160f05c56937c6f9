# Where `cmake --install` puts the game, in the places a Debian desktop expects, and the Debian
# package CPack builds from the same rules (`cpack -G DEB` in the build folder).
#
# The executable goes to <prefix>/games, where Debian puts games; the installed game finds its assets
# relative to it, <prefix>/share/tarnwhistle (engine/AssetFile.cpp), so any prefix works.
include(GNUInstallDirs)

# The studio has no mail domain yet: example.org is reserved for documentation, so this address can
# never reach a stranger. Replace it (and the homepage) when the studio has its own.
set(TW_MAINTAINER "Tarnwhistle developers <maintainers@tarnwhistle.example.org>")
set(TW_HOMEPAGE "https://tarnwhistle.example.org")
set(TW_APPSTREAM_ID "org.example.tarnwhistle")
set(TW_DEB_NAME tarnwhistle)
set(TW_GAMES_DIR games)
set(TW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${TW_DEB_NAME})
set(TW_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# The changelog and copyright a Debian package carries, written from the version and the licence.

execute_process(COMMAND date -u -R -d "${TW_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE TW_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
# In a copyright file every licence line is indented by one space, and an empty line is " .".
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " TW_LICENSE_TEXT " ${license_text}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${TW_PACKAGING_OUT}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${TW_PACKAGING_OUT}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarnwhistle.metainfo.xml.in
               ${TW_PACKAGING_OUT}/${TW_APPSTREAM_ID}.metainfo.xml @ONLY)

# The manual page, written from `tarnwhistle --help`, and the changelog, gzipped the reproducible way.
set(TW_MAN_PAGE ${TW_PACKAGING_OUT}/tarnwhistle.6.gz)
add_custom_command(
    OUTPUT ${TW_MAN_PAGE}
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/man-from-help.sh $<TARGET_FILE:tarnwhistle> "Tarnwhistle ${PROJECT_VERSION}"
            ${TW_RELEASE_DATE} 6 > ${TW_PACKAGING_OUT}/tarnwhistle.6
    COMMAND gzip -9nf ${TW_PACKAGING_OUT}/tarnwhistle.6
    DEPENDS tarnwhistle ${PROJECT_SOURCE_DIR}/packaging/man-from-help.sh
    COMMENT "Writing the manual page from --help"
    VERBATIM)
add_custom_command(
    OUTPUT ${TW_PACKAGING_OUT}/changelog.gz
    COMMAND gzip -9nkf ${TW_PACKAGING_OUT}/changelog
    DEPENDS ${TW_PACKAGING_OUT}/changelog
    VERBATIM)
# The board server's page, written the same way from its own --help.
set(TW_BOARD_MAN_PAGE ${TW_PACKAGING_OUT}/tarnwhistle-board.1.gz)
add_custom_command(
    OUTPUT ${TW_BOARD_MAN_PAGE}
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/man-from-help.sh $<TARGET_FILE:tarnwhistle-board>
            "Tarnwhistle ${PROJECT_VERSION}" ${TW_RELEASE_DATE} 1 > ${TW_PACKAGING_OUT}/tarnwhistle-board.1
    COMMAND gzip -9nf ${TW_PACKAGING_OUT}/tarnwhistle-board.1
    DEPENDS tarnwhistle-board ${PROJECT_SOURCE_DIR}/packaging/man-from-help.sh
    COMMENT "Writing the board's manual page from --help"
    VERBATIM)
add_custom_target(tw_package_docs ALL DEPENDS ${TW_MAN_PAGE} ${TW_BOARD_MAN_PAGE} ${TW_PACKAGING_OUT}/changelog.gz)

install(TARGETS tarnwhistle RUNTIME DESTINATION ${TW_GAMES_DIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwhistle COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnwhistle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${TW_PACKAGING_OUT}/${TW_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
foreach(size IN LISTS TW_ICON_SIZES)
    install(FILES ${TW_ICON_DIR}/${size}x${size}/tarnwhistle.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
install(FILES ${TW_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${TW_PACKAGING_OUT}/copyright ${TW_PACKAGING_OUT}/changelog.gz DESTINATION ${TW_DOC_DIR}
        COMPONENT game)

install(FILES ${TW_BOARD_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT board EXCLUDE_FROM_ALL)
install(FILES ${TW_PACKAGING_OUT}/copyright ${TW_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnwhistle-board COMPONENT board EXCLUDE_FROM_ALL)

# One .deb per component, so that installing the game never pulls in a server.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game board)
set(CPACK_PACKAGE_NAME ${TW_DEB_NAME})
set(CPACK_PACKAGE_VENDOR "Tarnwhistle")
set(CPACK_PACKAGE_CONTACT "${TW_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TW_HOMEPAGE})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME ${TW_DEB_NAME})
set(CPACK_DEBIAN_GAME_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "Endless one-finger stair climb with a sticker collection\n"
    "Tap to walk, swipe up to jump, swipe down to crouch: climb a generated\n"
    "staircase against the clock, earn coins, open sticker packs and fill\n"
    "the album. Plays with the mouse, the keyboard, a game controller or a\n"
    "touch screen.")
string(REPLACE ";" "" CPACK_COMPONENT_GAME_DESCRIPTION "${CPACK_COMPONENT_GAME_DESCRIPTION}")
# The libraries the executable links (ldd), and the font every text is drawn with.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "libc6, libstdc++6 (>= 12), libgcc-s1, libsdl2-2.0-0 (>= 2.26), libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, "
    "libsdl2-mixer-2.0-0, libbox2d2, libssl3, libcpp-httplib0.11, libx11-6, fonts-dejavu-core")
string(REPLACE ";" "" CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${CPACK_DEBIAN_GAME_PACKAGE_DEPENDS}")

# The board server: it re-plays runs with the game of the same version, so it depends on that game.
set(CPACK_DEBIAN_BOARD_PACKAGE_NAME tarnwhistle-board)
set(CPACK_DEBIAN_BOARD_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_BOARD_PACKAGE_SECTION net)
set(CPACK_COMPONENT_BOARD_DESCRIPTION
    "Online scoreboard server for Tarnwhistle, scores proven by replays\n"
    "Players post their best runs with their replays, signed with their own\n"
    "key; the server re-plays each run with the game's own rules in a\n"
    "bounded child process before it counts. Boards live in SQLite on one\n"
    "machine or in Redis for several servers. Ships a systemd unit, a\n"
    "system user and default settings in /etc/tarnwhistle-board.")
string(REPLACE ";" "" CPACK_COMPONENT_BOARD_DESCRIPTION "${CPACK_COMPONENT_BOARD_DESCRIPTION}")
set(CPACK_DEBIAN_BOARD_PACKAGE_DEPENDS
    "tarnwhistle (= ${PROJECT_VERSION}), adduser, libc6, libstdc++6 (>= 12), libgcc-s1, libssl3, libsqlite3-0, "
    "libhiredis0.14, libcpp-httplib0.11, libicu72")
string(REPLACE ";" "" CPACK_DEBIAN_BOARD_PACKAGE_DEPENDS "${CPACK_DEBIAN_BOARD_PACKAGE_DEPENDS}")
set(CPACK_DEBIAN_BOARD_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/board-deb/postinst ${PROJECT_SOURCE_DIR}/packaging/board-deb/postrm)
set(CPACK_DEBIAN_BOARD_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
