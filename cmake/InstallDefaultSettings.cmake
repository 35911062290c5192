# Runs at install time (see InstallTessaly.cmake): puts the default settings file into the program
# directory only when it has none, so that settings the user saved survive every new install.
# Like holiday.csv it is left out of the install manifest: it belongs to the user from now on.
set(program_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TESSALY_INSTALL_PROGRAM_DIR}")
if(EXISTS "${program_dir}/tessaly.ini" OR IS_SYMLINK "${program_dir}/tessaly.ini")
  message(STATUS "Keeping: ${program_dir}/tessaly.ini")
else()
  file(MAKE_DIRECTORY "${program_dir}")
  file(COPY_FILE "${TESSALY_SETTINGS_SOURCE}" "${program_dir}/tessaly.ini")
  message(STATUS "Installing: ${program_dir}/tessaly.ini (the default settings)")
endif()
