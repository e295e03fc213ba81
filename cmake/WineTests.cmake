# Runs the cross-built Windows programs (tests included) under Wine: a prefix of this build
# folder's own, Japanese regional settings (code page 932) and a pinned time zone, so that the
# results do not depend on the machine that runs them.
find_program(SHOTDATER_WINE NAMES wine wine64 PATHS /usr/lib/wine REQUIRED)
find_program(SHOTDATER_WINESERVER NAMES wineserver wineserver64 PATHS /usr/lib/wine REQUIRED)
# The window tests need an X display; wine-run gives them an Xvfb of their own.
find_program(SHOTDATER_XVFB NAMES Xvfb REQUIRED)
set(SHOTDATER_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(SHOTDATER_TEST_LOCALE "ja_JP.UTF-8" CACHE STRING "Unix locale the tests run under in Wine")
set(SHOTDATER_TEST_TZ "Europe/Berlin" CACHE STRING
    "Time zone the tests run under in Wine (one with daylight-saving time)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# Wine's first start in a new prefix takes a while: do it once here rather than in a test.
if(NOT EXISTS "${SHOTDATER_WINEPREFIX}/system.reg" OR
   NOT EXISTS "${SHOTDATER_WINEPREFIX}/shotdater-desktop")
  message(STATUS "Creating the Wine prefix ${SHOTDATER_WINEPREFIX}")
  execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run --init RESULT_VARIABLE wine_result)
  if(NOT wine_result EQUAL 0)
    message(FATAL_ERROR "Wine could not create its prefix (${wine_result})")
  endif()
endif()
