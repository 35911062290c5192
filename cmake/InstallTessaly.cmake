# cmake --install <build> --prefix <prefix> (a prefix the user can write, such as ~/.local):
#   <prefix>/lib/tessaly/tessaly       the program; its directory is the program directory, where
#   <prefix>/lib/tessaly/holiday.csv   the holiday list lies and where the program keeps
#   <prefix>/lib/tessaly/tessaly.ini   its settings (the default ones at first) and data/
#   <prefix>/bin/tessaly               launcher on the PATH that starts the program there
#   <prefix>/bin/tessaly-autostart     turns starting at login on or off
#   <prefix>/share/applications/tessaly.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/tessaly.png
# Installing again replaces the program files and never the user's files: holiday.csv and
# tessaly.ini are only copied when the program directory has none. scripts/uninstall.sh removes what is listed here
# except the user's files.
if(NOT TARGET tessaly)
  return()
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
# The icons are drawn whenever the program is built, so that a build of the program alone (as
# scripts/run.sh makes) can be installed.
add_dependencies(tessaly tessaly_theme_icons)

set(TESSALY_INSTALL_PROGRAM_DIR lib/tessaly)

# The program finds its directory from its real path (/proc/self/exe resolves links), so bin/
# gets a small script that starts it in the program directory rather than a link to it.
install(TARGETS tessaly RUNTIME DESTINATION ${TESSALY_INSTALL_PROGRAM_DIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/tessaly-launcher.sh DESTINATION bin RENAME tessaly)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/autostart.sh DESTINATION bin RENAME tessaly-autostart)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/ DESTINATION share/icons/hicolor
        FILES_MATCHING PATTERN "*.png")

# The desktop entry names the launcher by its absolute path, which is only known at install time.
install(CODE "set(TESSALY_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/tessaly.desktop.in\")
set(TESSALY_DESKTOP_WORK \"${CMAKE_BINARY_DIR}/packaging/tessaly.desktop\")
set(TESSALY_HOLIDAYS_SOURCE \"${CMAKE_SOURCE_DIR}/res/holiday.csv\")
set(TESSALY_SETTINGS_SOURCE \"${CMAKE_SOURCE_DIR}/res/tessaly.ini\")
set(TESSALY_INSTALL_PROGRAM_DIR \"${TESSALY_INSTALL_PROGRAM_DIR}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallHolidays.cmake)
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDefaultSettings.cmake)
