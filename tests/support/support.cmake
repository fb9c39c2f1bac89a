# tests/support: the helpers the test programs share. Every test program
# links it, so it links no module of src/: a test reaches through it nothing
# above its own layer (scripts/check_includes.py holds its includes, and its
# users', to what it links here).
file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cc)
add_library(vornix_test_support STATIC ${support_sources})
target_include_directories(vornix_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vornix_test_support PUBLIC GTest::gtest)
