# Runs at install time (see InstallTessaly.cmake): writes the desktop entry with the absolute path
# of the installed launcher and installs it, and tells a desktop that caches the icon theme about
# the new icons.

# A path as one quoted argument of the Exec key: ", `, $ and \ take a backslash inside the
# quotes, % is doubled, and the value as a whole escapes its backslashes once more.
function(tessaly_desktop_exec_arg path out)
  string(REPLACE "\\" "\\\\" arg "${path}")
  string(REPLACE "\"" "\\\"" arg "${arg}")
  string(REPLACE "`" "\\`" arg "${arg}")
  string(REPLACE "$" "\\$" arg "${arg}")
  string(REPLACE "%" "%%" arg "${arg}")
  string(REPLACE "\\" "\\\\" arg "${arg}")
  set(${out} "\"${arg}\"" PARENT_SCOPE)
endfunction()

set(launcher "${CMAKE_INSTALL_PREFIX}/bin/tessaly")
tessaly_desktop_exec_arg("${launcher}" TESSALY_EXEC)
string(REPLACE "\\" "\\\\" TESSALY_TRY_EXEC "${launcher}")
configure_file("${TESSALY_DESKTOP_TEMPLATE}" "${TESSALY_DESKTOP_WORK}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${TESSALY_DESKTOP_WORK}")

# Only a theme directory that already has a cache needs it refreshed; most user prefixes have none.
set(theme "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/icons/hicolor")
if(EXISTS "${theme}/icon-theme.cache")
  find_program(TESSALY_GTK_UPDATE_ICON_CACHE NAMES gtk-update-icon-cache gtk4-update-icon-cache)
  if(TESSALY_GTK_UPDATE_ICON_CACHE)
    execute_process(COMMAND "${TESSALY_GTK_UPDATE_ICON_CACHE}" -q -t -f "${theme}" RESULT_VARIABLE ignored)
  endif()
endif()
