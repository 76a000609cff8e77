# Installing the game and packaging it (docs/install.md).
#   cmake --install build/release --prefix P   programs in P/bin, content in P/share/hideout, the
#                                              desktop entry, icons and metadata under P/share
#   scripts/package.sh                         a Debian package of the same through CPack
# The layout is fixed (bin/, share/), not taken from GNUInstallDirs: the programs find their content
# at ../share/hideout from their own directory (engine/platform/content_location.h), whatever the
# prefix. The programs' own install() lines are in app/CMakeLists.txt.

set(HIDEOUT_VERSION 1.0.0)
set(HIDEOUT_RELEASE_DATE 2026-12-25)
set(HIDEOUT_APP_ID "org.example.hideout" CACHE STRING
  "Reverse-domain id of the desktop entry, the icon and the metadata (the store package id too)")
set(HIDEOUT_HOMEPAGE "https://hideout.example.org/" CACHE STRING "The game's home page")
set(HIDEOUT_SCREENSHOT_URL "https://hideout.example.org/screenshots" CACHE STRING
  "Where docs/screenshots are published, for the metadata")

install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/hideout)

set(desktop ${CMAKE_SOURCE_DIR}/app/desktop)
configure_file(${desktop}/hideout.desktop.in ${CMAKE_BINARY_DIR}/desktop/${HIDEOUT_APP_ID}.desktop @ONLY)
configure_file(${desktop}/hideout.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${HIDEOUT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${HIDEOUT_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${HIDEOUT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# scripts/make-icon.sh draws these.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${desktop}/icons/hideout-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME ${HIDEOUT_APP_ID}.png)
endforeach()
install(FILES ${desktop}/icons/hideout.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${HIDEOUT_APP_ID}.svg)

# The Debian package. shlibdeps finds the libraries the programs link; the GL libraries and the
# Mesa drivers are loaded at run time (by libepoxy and SDL), so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hideout)
set(CPACK_PACKAGE_VERSION ${HIDEOUT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hideout developers")
set(CPACK_PACKAGE_CONTACT "The Hideout developers <hideout@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D hide-and-seek game: hide from the seeker or catch the hiders")
set(CPACK_PACKAGE_DESCRIPTION "Hideout is a single-player 3D hide-and-seek game played level by level\n\
with six hiders and one seeker. In hide mode you steer a hider and stay out\n\
of the seeker's sight until the time runs out; in seek mode you are the\n\
seeker and must catch enough hiders in time. Boosters, coins and a shop of\n\
skins; mouse, touch, keyboard or gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HIDEOUT_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri")
include(CPack)
