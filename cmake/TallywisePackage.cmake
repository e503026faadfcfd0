# The Debian package: `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/package does both). Library dependencies come from dpkg-shlibdeps; LibreOffice,
# needed only for the formats it converts and for PDF invoices, is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallywise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tallywise developers")
set(CPACK_PACKAGE_CONTACT "The Tallywise developers <tallywise@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the text of documents and price it")
set(CPACK_PACKAGE_DESCRIPTION
  "Tallywise measures the text of documents (characters, words, numbers, sentences,\n"
  "repetitions, lines and pages), prices it by a rate per unit and writes reports,\n"
  "invoices and statistics. It reads plain text, HTML, XML, PDF, program sources,\n"
  "Word, Excel, PowerPoint, Publisher and OpenDocument files. The package holds the\n"
  "command-line program tallywise-cli and, when built, the desktop program tallywise\n"
  "with its D-Bus service Tallywise.Engine.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tallywise.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libreoffice-writer-nogui | libreoffice-writer, libreoffice-calc-nogui | libreoffice-calc, libreoffice-impress-nogui | libreoffice-impress, libreoffice-draw-nogui | libreoffice-draw, python3-uno, fonts-liberation2, poppler-data")
if(TARGET tallywise)
  # Qt's platform plugins are a package of their own; without them no window opens.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
endif()
include(CPack)
