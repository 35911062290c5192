# cmake --install <build> --prefix <prefix> (a prefix the user can write, such as ~/.local):
#   <prefix>/lib/tessaly/tessaly       the program, stripped; its directory is the program
#   <prefix>/lib/tessaly/holiday.csv   directory, where the holiday list lies and where the
#   <prefix>/lib/tessaly/tessaly.ini   program keeps its settings (the default ones at first)
#                                      and data/
#   <prefix>/bin/tessaly               launcher on the PATH that starts the program there
#   <prefix>/bin/tessaly-autostart     turns starting at login on or off
#   <prefix>/bin/tessaly-uninstall     removes what the install placed, keeps the user's files
#   <prefix>/share/applications/tessaly.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/tessaly.png
# Installing again replaces the program files and never the user's files: these are only copied
# when the program directory has none, and stay out of the install manifest. Every other file
# goes into the manifest, from which the uninstaller is written last; a file added to the install
# with the rules below is therefore uninstalled too.
if(NOT TARGET tessaly)
  return()
endif()

add_subdirectory(${CMAKE_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
# The icons are drawn whenever the program is built, so that a build of the program alone can be
# installed.
add_dependencies(tessaly tessaly_theme_icons)

set(TESSALY_INSTALL_PROGRAM_DIR lib/tessaly)

# The installed program carries no debug information, whatever the build type: it is the copy
# users run, and the build tree keeps the unstripped one for debugging.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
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
set(TESSALY_INSTALL_PROGRAM_DIR \"${TESSALY_INSTALL_PROGRAM_DIR}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)

# tessaly_install_user_file(NAME SOURCE WHAT): a default file the user owns once it is placed;
# copied into the program directory only when it has none.
function(tessaly_install_user_file name source what)
  install(CODE "set(TESSALY_USER_FILE_NAME \"${name}\")
set(TESSALY_USER_FILE_SOURCE \"${source}\")
set(TESSALY_USER_FILE_WHAT \"${what}\")")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallUserFile.cmake)
endfunction()
tessaly_install_user_file(holiday.csv ${CMAKE_SOURCE_DIR}/res/holiday.csv "the default holiday list")
tessaly_install_user_file(tessaly.ini ${CMAKE_SOURCE_DIR}/res/tessaly.ini "the default settings")

# Last: the uninstaller, from the manifest of everything installed before it. The rule is added
# once the whole tree is configured, so that install rules of folders added later come first.
function(tessaly_install_uninstaller)
  install(CODE "set(TESSALY_UNINSTALL_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/tessaly-uninstall.sh.in\")
set(TESSALY_UNINSTALL_WORK \"${CMAKE_BINARY_DIR}/packaging/tessaly-uninstall\")")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallUninstaller.cmake)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tessaly_install_uninstaller)
