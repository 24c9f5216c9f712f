# The Debian package of Tallowick, made with `cpack -G DEB` in a build folder
# (scripts/package makes it from a release build): tallowick_<version>_<arch>.deb
# holding what `cmake --install` installs under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallowick)
set(CPACK_PACKAGE_VENDOR "Tallowick developers")
set(CPACK_PACKAGE_CONTACT "${TALLOWICK_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALLOWICK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The libraries come from the binaries (dpkg-shlibdeps); the worksheets are
# drawn in Liberation Sans and Noto Sans CJK, and Qt's own dialogs speak the
# user's language with Qt's translations. Written documents open in the
# desktop's program for DOCX files through xdg-open. The records are kept
# through Qt's SQLite driver, a plugin the binaries do not name; the
# progress charts through Qt Charts (named too, should a build link it
# statically).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation, fonts-noto-cjk, qt6-translations-l10n, libqt6sql6-sqlite, libqt6charts6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer")

# The synopsis, then the extended description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tallowick makes arithmetic homework for primary-school children. A parent
or teacher picks a kind of problem (decomposing numbers, addition,
subtraction, chains, mixed and missing-operand problems, multiplication,
division), the range of the numbers and how many problems to make, and gets
A4 worksheets at once: in a preview, on paper, and as a Word document.
Operands can carry decimal places, and a dense worksheet of 93 problems a
page keeps quick pupils busy.

The command-line program tallowick-cli prints the same problems and writes
the worksheets as PDF, PNG or DOCX files.")

include(CPack)
