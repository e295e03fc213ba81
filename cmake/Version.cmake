# The version is written once, in project(); everything that shows it is generated from there:
# the header behind --version, the Windows resources and manifest, the read-me and the packages.
# The copyright line is the licence's.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE SHOTDATER_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)

# Windows wants four numbers (0.50 becomes 0.50.0.0), the resource script with commas.
set(SHOTDATER_VERSION_PARTS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND SHOTDATER_VERSION_PARTS 0)
  else()
    list(APPEND SHOTDATER_VERSION_PARTS ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN SHOTDATER_VERSION_PARTS "." SHOTDATER_VERSION_QUAD)
list(JOIN SHOTDATER_VERSION_PARTS "," SHOTDATER_VERSION_COMMAS)

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/shotdater_version.h @ONLY)
add_library(shotdater_version INTERFACE)
target_include_directories(shotdater_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# shotdater_version_resource(TARGET DESCRIPTION): gives a Windows executable its VERSIONINFO,
# which Explorer shows under Properties, Details.
function(shotdater_version_resource target description)
  set(SHOTDATER_FILE_DESCRIPTION "${description}")
  set(SHOTDATER_ORIGINAL_FILENAME "${target}${CMAKE_EXECUTABLE_SUFFIX}")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
endfunction()
