# The operations run against the simulated programmer.
target_link_libraries(operations_tests PRIVATE vornix_sim)
