# Files as real tools write them (gpasm, srecord) program, verify and read
# back through vornix-cli on the simulated programmer.
add_test(NAME hexio_tool_files_program_verify_read
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/hexio/tool_files.sh $<TARGET_FILE:vornix-cli> ${PROJECT_SOURCE_DIR})
set_tests_properties(hexio_tool_files_program_verify_read PROPERTIES TIMEOUT 120)
