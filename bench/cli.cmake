# The info benchmark starts vornix-cli as a whole process.
add_dependencies(cli_info vornix-cli)
target_compile_definitions(cli_info PRIVATE VORNIX_CLI="$<TARGET_FILE:vornix-cli>")
