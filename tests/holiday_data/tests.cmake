# The default holiday list and its checker. The holiday_source fixture installs the holiday data at
# the version tools/holidays/package-lock.json pins (npm ci) into the build directory and writes
# its list of every holiday; the comparisons run after it.
set(holiday_source_dir ${CMAKE_BINARY_DIR}/holiday-source)
add_test(NAME holiday_data.install_source
         COMMAND ${CMAKE_COMMAND} -E env TESSALY_HOLIDAY_MODULES=${holiday_source_dir}
                 bash ${CMAKE_SOURCE_DIR}/tools/holidays/make_holiday_list.sh --source ${holiday_source_dir}/holidays.txt)
set_tests_properties(holiday_data.install_source PROPERTIES FIXTURES_SETUP holiday_source LABELS holiday_data TIMEOUT 300)

add_test(NAME holiday_data.shipped_list_is_what_the_generator_makes
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/generated_matches_shipped.sh ${holiday_source_dir} ${CMAKE_SOURCE_DIR})
set_tests_properties(holiday_data.shipped_list_is_what_the_generator_makes PROPERTIES
                     FIXTURES_REQUIRED holiday_source LABELS holiday_data TIMEOUT 120)

target_compile_definitions(${target} PRIVATE TESSALY_HOLIDAY_SOURCE_LIST="${holiday_source_dir}/holidays.txt")
set(folder_properties FIXTURES_REQUIRED holiday_source)

add_test(NAME holiday_data.checker_reports_every_kind_of_fault
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/checker_reports_faults.sh $<TARGET_FILE:tessaly-holidays> ${CMAKE_SOURCE_DIR})
set_tests_properties(holiday_data.checker_reports_every_kind_of_fault PROPERTIES LABELS holiday_data TIMEOUT 60)
