# Runs at install time, after every other install rule (see InstallTessaly.cmake): writes
# <prefix>/bin/tessaly-uninstall with the list of the files this install placed, taken from the
# install manifest, as paths relative to the prefix. The user's files are not in the manifest, so
# the uninstaller keeps them.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/")
string(LENGTH "${root}" root_length)
set(uninstaller_path "bin/tessaly-uninstall")
set(files "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  string(SUBSTRING "${file}" 0 ${root_length} head)
  if(NOT head STREQUAL root)
    message(FATAL_ERROR "Installed outside the prefix: ${file}")
  endif()
  string(SUBSTRING "${file}" ${root_length} -1 relative)
  if(relative MATCHES "[\n']")
    message(FATAL_ERROR "A file name the uninstaller cannot hold: ${file}")
  endif()
  if(NOT relative STREQUAL uninstaller_path)
    string(APPEND files "${relative}\n")
  endif()
endforeach()
set(TESSALY_INSTALLED_FILES "${files}")
configure_file("${TESSALY_UNINSTALL_TEMPLATE}" "${TESSALY_UNINSTALL_WORK}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE PROGRAM FILES "${TESSALY_UNINSTALL_WORK}")
