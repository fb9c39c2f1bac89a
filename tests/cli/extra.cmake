# The tests that run vornix-cli as a whole process need it built, and know
# where it is.
add_dependencies(cli_tests vornix-cli)
target_compile_definitions(cli_tests PRIVATE VORNIX_CLI="$<TARGET_FILE:vornix-cli>")
target_link_libraries(cli_tests PRIVATE Threads::Threads)
