# The exchange tests drive the simulator through the program's own link.
target_link_libraries(sim_tests PRIVATE vornix_link)
