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
  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/shotdater)
  # The component ID under which software centres know the program; it must never change.
  set(SHOTDATER_APPSTREAM_ID io.github.shotdater.shotdater)
  set(SHOTDATER_DEB_MAINTAINER "the Shotdater developers <shotdater@example.org>" CACHE STRING
      "Maintainer field of the Debian package: name <address>")

  # shotdater_manual_page(NAME): the manual page docs/man/NAME.1.in, gzipped without a name or
  # time stamp in its header so that two builds give the same bytes.
  find_program(SHOTDATER_GZIP gzip REQUIRED)
  function(shotdater_manual_page name)
    set(page ${PROJECT_BINARY_DIR}/man/${name}.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${name}.1.in ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
                       COMMAND ${SHOTDATER_GZIP} -9 -n -f -k ${page}
                       DEPENDS ${page} VERBATIM)
    add_custom_target(${name}_manual_page ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endfunction()

  install(TARGETS shotdater-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  shotdater_manual_page(shotdater-cli)
  if(TARGET shotdater)
    set(qtdir ${PROJECT_SOURCE_DIR}/src/app/qt)
    install(TARGETS shotdater RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    shotdater_manual_page(shotdater)
    install(FILES ${qtdir}/shotdater.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # icons/make-png.sh draws the 32 x 32 icon from the shapes of the scalable one.
    install(FILES ${qtdir}/icons/shotdater.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
    install(FILES ${qtdir}/icons/shotdater.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    set(metainfo ${PROJECT_BINARY_DIR}/package/${SHOTDATER_APPSTREAM_ID}.metainfo.xml)
    configure_file(${qtdir}/shotdater.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endif()

  # Debian keeps each package's licence as /usr/share/doc/<package>/copyright, and wants a
  # change log beside it; a package without a Debian revision keeps it as changelog.gz.
  install(FILES LICENSE DESTINATION ${docdir} RENAME copyright)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${SHOTDATER_RELEASE_DATE}
                  OUTPUT_VARIABLE SHOTDATER_RELEASE_DATE_RFC5322 OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${PROJECT_BINARY_DIR}/package/changelog
                 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
                     COMMAND ${SHOTDATER_GZIP} -9 -n -f -k ${PROJECT_BINARY_DIR}/package/changelog
                     DEPENDS ${PROJECT_BINARY_DIR}/package/changelog VERBATIM)
  add_custom_target(shotdater_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz DESTINATION ${docdir})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME shotdater)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SHOTDATER_DEB_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Copying photos off a camera often leaves every file with the copy time as
its last-modified time. Shotdater reads the shot time stored inside each
JPEG and Canon CR2 raw file (the Exif DateTime) and makes it the file's
last-modified time again; the photo's bytes are never changed.
.
Photos and folders are dropped onto a small window with a Japanese user
interface; shotdater-cli does the same from scripts.]=])
  # The libraries' packages, as dpkg-shlibdeps finds them from the programs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
