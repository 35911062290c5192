# Runs at install time (see InstallTessaly.cmake): puts a default file of the user's (the holiday
# list, ...) into the program directory only when it has none, so that a file the user edited
# survives every new install. The file is left out of the install manifest on purpose: it
# belongs to the user from now on, and the uninstaller keeps it.
#   TESSALY_USER_FILE_SOURCE   the default file in the source tree
#   TESSALY_USER_FILE_NAME     its name in the program directory
#   TESSALY_USER_FILE_WHAT     what it is, for the install's report
set(program_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TESSALY_INSTALL_PROGRAM_DIR}")
set(target "${program_dir}/${TESSALY_USER_FILE_NAME}")
if(EXISTS "${target}" OR IS_SYMLINK "${target}")
  message(STATUS "Keeping: ${target}")
else()
  file(MAKE_DIRECTORY "${program_dir}")
  file(COPY_FILE "${TESSALY_USER_FILE_SOURCE}" "${target}")
  message(STATUS "Installing: ${target} (${TESSALY_USER_FILE_WHAT})")
endif()
