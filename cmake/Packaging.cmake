# The desktop icon, the AppStream metainfo, the daemons' systemd units, and the Debian packages CPack
# makes from the install rules (`cpack -G DEB` in a build configured with -DCMAKE_INSTALL_PREFIX=/usr;
# scripts/package-test.sh builds, installs, runs and removes them):
#   mowrace         the game and the track editor, the desktop entry, icon, metainfo, mowrace:// opener
#   mowrace-server  mowrace-server and mowrace-room with their systemd units and the "mowrace" user
#   mowrace-data    the assets both read (architecture-independent)
# Library dependencies are computed by dpkg-shlibdeps; only what no library link shows is listed here.

# The icon in the hicolor sizes and as SVG, painted by a small program of ours from one set of shapes.
set(MOWRACE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_dir "${CMAKE_BINARY_DIR}/icons/hicolor")
add_executable(mowrace-icon "${CMAKE_SOURCE_DIR}/dist/icon/MowraceIcon.cpp")
target_link_libraries(mowrace-icon PRIVATE mowrace_stb mowrace_warnings)
set(icon_files "${icon_dir}/scalable/apps/mowrace.svg")
foreach(size ${MOWRACE_ICON_SIZES})
  list(APPEND icon_files "${icon_dir}/${size}x${size}/apps/mowrace.png")
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND mowrace-icon "${icon_dir}" ${MOWRACE_ICON_SIZES}
  DEPENDS mowrace-icon
  COMMENT "Painting the desktop icon")
add_custom_target(mowrace_icons ALL DEPENDS ${icon_files})
install(DIRECTORY "${icon_dir}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor" COMPONENT game)

set(MOWRACE_APPSTREAM_ID io.github.mowrace.Mowrace)
configure_file("${CMAKE_SOURCE_DIR}/dist/mowrace.metainfo.xml"
               "${CMAKE_BINARY_DIR}/dist/${MOWRACE_APPSTREAM_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${MOWRACE_APPSTREAM_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT game)

# systemd units. A system install (prefix /usr) puts them where this Debian release's systemd and lintian
# expect them; any other prefix keeps them under itself.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(unit_dir_default "/lib/systemd/system")
else()
  set(unit_dir_default "lib/systemd/system")
endif()
set(MOWRACE_SYSTEMD_UNIT_DIR "${unit_dir_default}" CACHE STRING "Where the daemons' systemd units are installed")
foreach(unit mowrace-server mowrace-room)
  configure_file("${CMAKE_SOURCE_DIR}/dist/systemd/${unit}.service.in" "${CMAKE_BINARY_DIR}/dist/${unit}.service" @ONLY)
  install(FILES "${CMAKE_BINARY_DIR}/dist/${unit}.service" DESTINATION "${MOWRACE_SYSTEMD_UNIT_DIR}" COMPONENT server)
endforeach()

# Every package carries its copyright notice and changelog in /usr/share/doc/<package> (changelog.Debian:
# the packages have a Debian revision).
set(MOWRACE_PACKAGE_MAINTAINER "Mowrace developers <mowrace@example.org>" CACHE STRING "Maintainer field of the packages")
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(component game server data)
  set(package_game mowrace)
  set(package_server mowrace-server)
  set(package_data mowrace-data)
  set(package ${package_${component}})
  set(doc "${CMAKE_BINARY_DIR}/dist/doc/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(WRITE "${doc}/changelog.Debian"
       "${package} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
       "  * Packaged from the game's own build.\n\n"
       " -- ${MOWRACE_PACKAGE_MAINTAINER}  ${changelog_date}\n")
  # Compressed the way Debian wants it (-n: no name or time stamp inside).
  execute_process(COMMAND gzip -9nf "${doc}/changelog.Debian" COMMAND_ERROR_IS_FATAL ANY)
  install(FILES "${CMAKE_SOURCE_DIR}/dist/debian/copyright" "${doc}/changelog.Debian.gz"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}" COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME mowrace)
set(CPACK_PACKAGE_VENDOR "The mowrace developers")
set(CPACK_PACKAGE_CONTACT "${MOWRACE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# No CPACK_PACKAGE_DESCRIPTION_SUMMARY: CPack would put that one line in front of every package's own
# synopsis (the first line of its CPACK_DEBIAN_<COMPONENT>_DESCRIPTION).
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MOWRACE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(data_depends "mowrace-data (= ${PROJECT_VERSION}-1)")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME mowrace)
# The first line is the synopsis; the rest is kept under 80 columns, as lintian wants.
set(CPACK_DEBIAN_GAME_DESCRIPTION "ride-on lawn mower racing game
Drive a ride-on lawn mower over small grass courses: cut grass to score,
boost, and race three-lap time attacks against ghosts of recorded runs,
climb the course rankings or meet another player in a one-against-one
online race. Includes the track editor. With no server configured the
game runs its own server on loopback.")
# Fonts and the GL driver are loaded at run time, not linked, so no library dependency names them.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${data_depends}, fonts-noto-cjk, libgl1-mesa-dri")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME mowrace-server)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "game server and room service of mowrace
The two daemons the mowrace game talks to: mowrace-server, the HTTP
server for rankings, records, ghosts, messages and share pages (SQLite
or PostgreSQL), and mowrace-room, the UDP room service of the online
race. Both come with systemd units that run them as the mowrace system
user in a sandbox.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "${data_depends}, adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/dist/debian/server/postinst;${CMAKE_SOURCE_DIR}/dist/debian/server/prerm;${CMAKE_SOURCE_DIR}/dist/debian/server/postrm")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME mowrace-data)
set(CPACK_DEBIAN_DATA_DESCRIPTION "data of the mowrace game
Courses, master data, view layouts and texts of the mowrace game, read
by the game and by its server.")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION games)

include(CPack)
