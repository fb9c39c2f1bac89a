# The tests that run vornix-cli as a whole process need it built, and know
# where it is.
add_dependencies(cli_tests vornix-cli)
target_compile_definitions(cli_tests PRIVATE VORNIX_CLI="$<TARGET_FILE:vornix-cli>")
# The JSON output is read back through a real parser.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(cli_tests PRIVATE Threads::Threads nlohmann_json::nlohmann_json)

# The script-level check: program, then read, for the four devices of the
# device list, compared through srecord with what gpasm assembled.
add_test(NAME cli_program_read_roundtrip
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cli/roundtrip.sh $<TARGET_FILE:vornix-cli> ${PROJECT_SOURCE_DIR})
set_tests_properties(cli_program_read_roundtrip PROPERTIES TIMEOUT 120)

# The bash completion offers what the command line takes.
add_test(NAME cli_bash_completion
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cli/completion.sh ${PROJECT_SOURCE_DIR}/docs/vornix-cli.bash-completion)

# The manual pages format without a warning, and the install target puts both
# programs, both pages and the completion where they belong.
add_test(NAME cli_manual_pages_and_install
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cli/install_check.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})

# examples/: the committed HEX files are what gpasm builds from the sources.
add_test(NAME cli_examples_rebuild
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cli/examples.sh $<TARGET_FILE:vornix-cli> ${PROJECT_SOURCE_DIR})

# --help, the manual page and the completion name the same options.
add_test(NAME cli_options_in_step
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cli/options_in_step.sh $<TARGET_FILE:vornix-cli> ${PROJECT_SOURCE_DIR})
