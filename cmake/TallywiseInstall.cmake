# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` lays out (and debian/ packages): the programs, the share folder the
# user's folders are seeded from, desktop integration (desktop entry, icons, AppStream, D-Bus
# service), manual pages made from Markdown, the help page and bash completion. The desktop
# program's files are installed only when it is built.
include(GNUInstallDirs)

set(TW_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(TW_REPORT_RESOURCES ${PROJECT_SOURCE_DIR}/src/core/reports/resources)
set(TW_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/tallywise)
set(TW_GEN ${CMAKE_CURRENT_BINARY_DIR}/generated)
# The AppStream id (a setting of the build); the desktop entry is tallywise.desktop, the name the
# window gives itself.
set(TW_APP_ID ${TALLYWISE_APP_ID})
set(TW_ICON_SIZES 16 22 24 32 48 64 128 256)

# The programs find the share folder relative to their own folder, so an installation can move.
file(RELATIVE_PATH TW_SHARE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tallywise)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/core/settings/ShippedFiles.cpp
  TARGET_DIRECTORY tallywise_core PROPERTIES COMPILE_DEFINITIONS "TALLYWISE_SHARE_FROM_BIN=\"${TW_SHARE_FROM_BIN}\"")

# Readers loaded with the first file of their kind (extraction/FormatModule.h) go to lib/tallywise;
# the programs find them relative to their own folder too.
set(TW_MODULE_DIR lib/tallywise)
file(RELATIVE_PATH TW_MODULES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${TW_MODULE_DIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/core/extraction/FormatModule.cpp TARGET_DIRECTORY tallywise_core
  APPEND PROPERTY COMPILE_DEFINITIONS "TALLYWISE_MODULES_FROM_BIN=\"${TW_MODULES_FROM_BIN}\"")
install(TARGETS tallywise-pdf tallywise-ole tallywise-zip tallywise-libxml2 LIBRARY DESTINATION ${TW_MODULE_DIR})

find_program(TALLYWISE_PANDOC pandoc REQUIRED)
find_program(TALLYWISE_RSVG rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Manual pages and the help page: Markdown through pandoc. A manual page takes its synopsis,
# commands and flags from the program's own --help, so the two cannot drift.
set(TW_DOC ${TW_RESOURCES}/doc)
set(TW_DOC_SHARED ${TW_DOC}/formats.md ${TW_DOC}/files.md)
set(TW_PANDOC_MAN ${TALLYWISE_PANDOC} -f markdown-smart -t man -s --lua-filter ${TW_DOC}/man-headings.lua
  -M section=1 -M "header=User Commands" "-M footer=Tallywise ${PROJECT_VERSION}")
file(MAKE_DIRECTORY ${TW_GEN}/man ${TW_GEN}/home)
configure_file(${TW_RESOURCES}/desktop/tallywise.metainfo.xml.in ${TW_GEN}/${TW_APP_ID}.metainfo.xml @ONLY)
set(TW_MAN_PAGES)
foreach(page tallywise tallywise-cli)
  if(NOT TARGET ${page})
    continue()
  endif()
  string(TOUPPER ${page} title)
  add_custom_command(OUTPUT ${TW_GEN}/man/${page}.1.md
    COMMAND ${CMAKE_COMMAND} -E env TALLYWISE_HOME=${TW_GEN}/home TALLYWISE_SHARE=${TW_GEN}/none
            QT_QPA_PLATFORM=offscreen ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/help2md.py
            --cli $<TARGET_FILE:${page}> --input ${TW_DOC}/${page}.1.md --output ${TW_GEN}/man/${page}.1.md
    DEPENDS ${page} ${TW_DOC}/${page}.1.md ${PROJECT_SOURCE_DIR}/packaging/help2md.py
    COMMENT "Reading ${page} --help for its manual page" VERBATIM)
  add_custom_command(OUTPUT ${TW_GEN}/man/${page}.1 ${TW_GEN}/man/${page}.1.gz
    COMMAND ${TW_PANDOC_MAN} -M title=${title} ${TW_GEN}/man/${page}.1.md ${TW_DOC_SHARED} -o ${TW_GEN}/man/${page}.1
    COMMAND gzip -9nkf ${TW_GEN}/man/${page}.1
    DEPENDS ${TW_GEN}/man/${page}.1.md ${TW_DOC_SHARED} ${TW_DOC}/man-headings.lua
    COMMENT "Manual page ${page}(1)" VERBATIM)
  list(APPEND TW_MAN_PAGES ${TW_GEN}/man/${page}.1.gz)
endforeach()
add_custom_command(OUTPUT ${TW_GEN}/Tallywise.html
  COMMAND ${TALLYWISE_PANDOC} -f markdown-smart -t html5 -s --toc "--metadata=title:Tallywise help"
          "--metadata=subtitle:version ${PROJECT_VERSION}" ${TW_DOC}/help.md ${TW_DOC_SHARED} -o ${TW_GEN}/Tallywise.html
  DEPENDS ${TW_DOC}/help.md ${TW_DOC_SHARED}
  COMMENT "Help page" VERBATIM)

# Icons: one drawing, rendered to the hicolor sizes.
set(TW_ICON_PNGS)
foreach(size ${TW_ICON_SIZES})
  set(png ${TW_GEN}/icons/${size}/tallywise.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_GEN}/icons/${size}
    COMMAND ${TALLYWISE_RSVG} -w ${size} -h ${size} ${TW_RESOURCES}/icons/tallywise.svg -o ${png}
    DEPENDS ${TW_RESOURCES}/icons/tallywise.svg VERBATIM)
  list(APPEND TW_ICON_PNGS ${png})
endforeach()

# The example copy of the built-in report template, its footer linking the build's homepage
# (sed keeps its CRLF lines).
add_custom_command(OUTPUT ${TW_GEN}/Default.htm
  COMMAND ${CMAKE_COMMAND} -E copy ${TW_REPORT_RESOURCES}/DefaultTemplate.htm ${TW_GEN}/Default.htm
  COMMAND sed -i "s|@TALLYWISE_HOMEPAGE@|${TALLYWISE_HOMEPAGE}|g" ${TW_GEN}/Default.htm
  DEPENDS ${TW_REPORT_RESOURCES}/DefaultTemplate.htm VERBATIM)

add_custom_target(tallywise_data ALL DEPENDS ${TW_MAN_PAGES} ${TW_GEN}/Tallywise.html ${TW_ICON_PNGS} ${TW_GEN}/Default.htm)

# The share folder: "program" seeds the program's folder, "templates" the templates folder.
install(DIRECTORY ${TW_RESOURCES}/share/program ${TW_RESOURCES}/share/templates
  DESTINATION ${TW_SHARE_DIR} PATTERN ".gitattributes" EXCLUDE)
install(FILES ${TW_REPORT_RESOURCES}/StatisticsTable.htm DESTINATION ${TW_SHARE_DIR}/program RENAME Statistics.htm)
install(FILES ${TW_REPORT_RESOURCES}/Invoice.dotx ${TW_GEN}/Tallywise.html DESTINATION ${TW_SHARE_DIR}/program)
install(FILES ${TW_REPORT_RESOURCES}/TemplateTagHelp.htm DESTINATION ${TW_SHARE_DIR}/program/Help RENAME TemplateTags.htm)
install(FILES ${TW_REPORT_RESOURCES}/InvoiceTagHelp.htm DESTINATION ${TW_SHARE_DIR}/program/Help RENAME InvoiceTags.htm)
install(FILES ${TW_REPORT_RESOURCES}/Tallywise32.bmp DESTINATION ${TW_SHARE_DIR}/program/Help)
install(FILES ${TW_GEN}/Default.htm DESTINATION ${TW_SHARE_DIR}/templates)

install(FILES ${TW_GEN}/man/tallywise-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TW_RESOURCES}/completion/tallywise-cli.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tallywise-cli)

if(TARGET tallywise)
  install(TARGETS tallywise RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${TW_GEN}/man/tallywise.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${TW_RESOURCES}/desktop/tallywise.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TW_GEN}/${TW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size ${TW_ICON_SIZES})
    install(FILES ${TW_GEN}/icons/${size}/tallywise.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${TW_RESOURCES}/icons/tallywise.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The bus needs the program's absolute path: written at install time from the automation's
  # own service file, so that it follows --prefix and the package's /usr.
  install(CODE "
    set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(service \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/dbus-1/services/Tallywise.Engine.service\")
    file(READ \"${PROJECT_SOURCE_DIR}/src/automation/Tallywise.Engine.service.in\" content)
    message(STATUS \"Installing: \${service}\")
    file(CONFIGURE OUTPUT \"\${service}\" CONTENT \"\${content}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${service}\")
  ")
endif()

if(BUILD_TESTING)
  # Installs into a temporary folder and checks what a user gets.
  add_test(NAME install_layout
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_layout PROPERTIES LABELS install TIMEOUT 300)
  # debian/ names the maintainer, homepage and version set here.
  add_test(NAME package_metadata COMMAND ${PROJECT_SOURCE_DIR}/tests/install/check_package_metadata.sh
    ${TALLYWISE_MAINTAINER} ${TALLYWISE_HOMEPAGE} ${PROJECT_VERSION})
  set_tests_properties(package_metadata PROPERTIES LABELS install)
endif()
