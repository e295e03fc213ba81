# What a user downloads, and what `cmake --install` puts in place: on Linux a Debian package
# (cpack -G DEB), on Windows a zip to unpack anywhere (cpack). Each build makes one of them.
set(CPACK_PACKAGE_VENDOR "the Shotdater developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "give photos back their shot time as their modified time")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
  # Both programs, the read-me and the licence, in a folder named like the zip.
  install(TARGETS Shotdater shotdater-cli RUNTIME DESTINATION .)
  # Notepad of older Windows wants CR LF, and the byte-order mark to take the text for UTF-8.
  function(shotdater_windows_text source target)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 bom)
    file(WRITE ${PROJECT_BINARY_DIR}/package/${target} "${bom}${text}")
    install(FILES ${PROJECT_BINARY_DIR}/package/${target} DESTINATION .)
  endfunction()
  shotdater_windows_text(${PROJECT_SOURCE_DIR}/src/app/win32/readme.txt.in readme.txt)
  shotdater_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME Shotdater)
  set(CPACK_PACKAGE_FILE_NAME "Shotdater-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  include(GNUInstallDirs)
  # Two packages from one build: shotdater-cli, the command line alone (no desktop toolkit, for
  # a NAS, a server or a container), and shotdater, the window, which depends on it.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL cli)
  # The component ID under which software centres know the program; it must never change.
  set(SHOTDATER_APPSTREAM_ID io.github.shotdater.shotdater)
  set(SHOTDATER_DEB_MAINTAINER "the Shotdater developers <shotdater@example.org>" CACHE STRING
      "Maintainer field of the Debian packages: name <address>")

  # shotdater_manual_page(NAME COMPONENT): the manual page docs/man/NAME.1.in, gzipped without a
  # name or time stamp in its header so that two builds give the same bytes.
  find_program(SHOTDATER_GZIP gzip REQUIRED)
  function(shotdater_manual_page name component)
    set(page ${PROJECT_BINARY_DIR}/man/${name}.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${name}.1.in ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
                       COMMAND ${SHOTDATER_GZIP} -9 -n -f -k ${page}
                       DEPENDS ${page} VERBATIM)
    add_custom_target(${name}_manual_page ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  endfunction()

  # Debian keeps each package's licence as /usr/share/doc/<package>/copyright, and wants a
  # change log beside it; a package without a Debian revision keeps it as changelog.gz.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${SHOTDATER_RELEASE_DATE}
                  OUTPUT_VARIABLE SHOTDATER_RELEASE_DATE_RFC5322 OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${PROJECT_BINARY_DIR}/package/changelog
                 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
                     COMMAND ${SHOTDATER_GZIP} -9 -n -f -k ${PROJECT_BINARY_DIR}/package/changelog
                     DEPENDS ${PROJECT_BINARY_DIR}/package/changelog VERBATIM)
  add_custom_target(shotdater_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
  function(shotdater_package_docs package component)
    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${package})
    install(FILES LICENSE DESTINATION ${docdir} RENAME copyright COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz DESTINATION ${docdir}
            COMPONENT ${component})
  endfunction()

  install(TARGETS shotdater-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
  shotdater_manual_page(shotdater-cli cli)
  shotdater_package_docs(shotdater-cli cli)
  if(TARGET shotdater)
    list(APPEND CPACK_COMPONENTS_ALL window)
    set(qtdir ${PROJECT_SOURCE_DIR}/src/app/qt)
    install(TARGETS shotdater RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT window)
    shotdater_manual_page(shotdater window)
    shotdater_package_docs(shotdater window)
    install(FILES ${qtdir}/shotdater.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
            COMPONENT window)
    # icons/make-png.sh draws the 32 x 32 icon from the shapes of the scalable one.
    install(FILES ${qtdir}/icons/shotdater.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps COMPONENT window)
    install(FILES ${qtdir}/icons/shotdater.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)
    set(metainfo ${PROJECT_BINARY_DIR}/package/${SHOTDATER_APPSTREAM_ID}.metainfo.xml)
    configure_file(${qtdir}/shotdater.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME shotdater)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SHOTDATER_DEB_MAINTAINER}")
  # Each package's synopsis is the first line of its own description: CPack would put the one
  # summary in front of both.
  set(summary "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
  set(about [=[
Copying photos off a camera often leaves every file with the copy time as
its last-modified time. Shotdater reads the shot time stored inside each
photo (the Exif DateTimeOriginal, else the Exif DateTime, the first that
is a date from 1980 to 2107; else the file's XMP) and makes it the file's
last-modified time again: the processed images of any camera, phone or
editor (JPEG, MPO, HEIF, AVIF, TIFF, PNG, WebP, JPEG XL) and every maker's
raw files (CR2, CR3, CRW, NEF, NRW, ARW, SR2, SRF, DNG, ORF, RW2, RWL,
PEF, SRW, RAF, 3FR, FFF, IIQ, ERF, MEF, MOS, KDC, DCR, MRW, GPR). Movies
(MP4, MOV, M4V, 3GP, 3G2, Canon's CRM) get the instant they were recorded:
Apple's creation date with its zone, Canon's Exif, or the movie header's
time, read as UTC unless the camera writes local time there. The
photo's bytes are never changed.]=])
  set(CPACK_DEBIAN_CLI_PACKAGE_NAME shotdater-cli)
  set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_CLI_DESCRIPTION "${summary} (command line)
${about}
.
shotdater-cli treats the files and folders named on its command line and
needs no desktop.")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME shotdater)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_WINDOW_DESCRIPTION "${summary}
${about}
.
Photos and folders are dropped onto a small window, in Japanese or in
English as the desktop's language is, which shows what it did line by line,
how far it is, and a summary at the end, and saves that log on request; the
command line comes with it, from the package shotdater-cli, which can also
preview a run and put back the times a run set.")
  # The window's package takes the command line of the very same build.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "shotdater-cli (= ${PROJECT_VERSION})")
  # Qt's own few texts (the log's Copy and Select All, the save box) in Japanese.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-translations-l10n")
  # The libraries' packages, as dpkg-shlibdeps finds them from the programs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
