# The command-line export and import, run as the real program without a display.
foreach(script cli_round_trip cli_import_others cli_broken_file)
  add_test(NAME ics_notes.${script} COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${script}.sh $<TARGET_FILE:tessaly>)
  set_tests_properties(ics_notes.${script} PROPERTIES LABELS ics_notes TIMEOUT 120)
endforeach()
