# Runs at install time (see InstallTessaly.cmake): puts the default holiday list into the program
# directory only when it has none, so that a list the user edited survives every new install.
# The file is left out of the install manifest on purpose: it belongs to the user from now on.
set(program_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TESSALY_INSTALL_PROGRAM_DIR}")
if(EXISTS "${program_dir}/holiday.csv" OR IS_SYMLINK "${program_dir}/holiday.csv")
  message(STATUS "Keeping: ${program_dir}/holiday.csv")
else()
  file(MAKE_DIRECTORY "${program_dir}")
  file(COPY_FILE "${TESSALY_HOLIDAYS_SOURCE}" "${program_dir}/holiday.csv")
  message(STATUS "Installing: ${program_dir}/holiday.csv (the default holiday list)")
endif()
