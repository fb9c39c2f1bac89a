# The operations' benchmark runs them on the simulated programmer.
target_link_libraries(operations_program_verify PRIVATE vornix_sim)
