# SPDX-License-Identifier: MIT
# The Debian package made by `cpack -G DEB` (./setup.sh package). Install
# paths come from GNUInstallDirs; the package installs under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesterkit)
set(CPACK_PACKAGE_VENDOR "The Orvella Vesterkit developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Orvella Vesterkit developers <vesterkit@orvella.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripBinaries.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and compiler of clock themes for Palm OS handhelds")
set(CPACK_PACKAGE_DESCRIPTION
"Orvella Vesterkit designs themes for Orvella, a clock application for Palm OS
handhelds, and compiles them into theme databases (.pdb) to install on the
handheld. A theme is a set of background pictures shown by set, page and
hour, a digit strip drawn from an installed font or loaded from a picture,
a symbols strip and four text colours; each picture is reduced to a colour
depth from 1 to 16 bits per pixel, for the standard Palm screen or the
high-resolution Handera screen.

The package holds the editor (vesterkit), the command-line compiler
(vesterkit-build) and a reader that turns a theme database back into an
editable project (vesterkit-inspect).")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VESTERKIT_HOMEPAGE})
# Depends comes from the libraries the programs link (dpkg-shlibdeps), plus
# Qt's platform plugins, which the editor needs for its window and the tools
# for drawing fonts without a display; no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The digits of the example theme are drawn in DejaVu Sans; Qt's own dialogs
# speak the user's language with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
