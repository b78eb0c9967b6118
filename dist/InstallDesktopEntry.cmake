# Run by `cmake --install`: writes the desktop entry with the installed program's own path, so that
# opening a mowrace:// link starts this copy of the game whether or not its bin folder is on PATH, then
# refreshes the folder's scheme cache where the desktop has the tool (a package's own scripts do that
# for a DESTDIR install).
#   -DSOURCE=dist/mowrace.desktop -DPROGRAM=<prefix>/bin/mowrace -DDESTINATION=<prefix>/share/applications
file(READ "${SOURCE}" entry)
# A plain path goes in as it is (simple openers such as xdg-open's generic mode split Exec on blanks and
# take no quotes); one with blanks or shell characters is quoted, with the four characters the format
# escapes inside quotes escaped.
if(PROGRAM MATCHES "^[A-Za-z0-9_./+,:@=-]+$")
  set(program "${PROGRAM}")
else()
  # Escaped twice: once for the quoting rule, then the backslash itself for the string rule.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\\\\\1" program "${PROGRAM}")
  set(program "\"${program}\"")
endif()
# A literal percent sign is written twice, or it would read as a field code.
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "\nExec=mowrace " "\nExec=${program} " entry "${entry}")
set(target "$ENV{DESTDIR}${DESTINATION}")
file(MAKE_DIRECTORY "${target}")
file(WRITE "${target}/mowrace.desktop" "${entry}")
message(STATUS "Installing: ${target}/mowrace.desktop")
if("$ENV{DESTDIR}" STREQUAL "")
  find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
  if(UPDATE_DESKTOP_DATABASE)
    execute_process(COMMAND "${UPDATE_DESKTOP_DATABASE}" "${target}" RESULT_VARIABLE ignored OUTPUT_QUIET ERROR_QUIET)
  endif()
endif()
