# The HEX reader's fuzz target: only with clang and -DVORNIX_FUZZ=ON, never
# part of the normal build. It compiles the reader's sources itself, so that
# libFuzzer sees their coverage.
option(VORNIX_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(VORNIX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  file(GLOB hexfile_fuzz_srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/hexfile/*.cc
    ${PROJECT_SOURCE_DIR}/src/buffer/*.cc
    ${PROJECT_SOURCE_DIR}/src/device/*.cc)
  add_executable(hexfile_fuzz
    ${PROJECT_SOURCE_DIR}/tests/hexfile/fuzz/hexfile_fuzz.cc
    ${hexfile_fuzz_srcs}
    ${PROJECT_SOURCE_DIR}/src/base/runtime_error.cc)
  target_include_directories(hexfile_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(hexfile_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(hexfile_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(hexfile_fuzz PRIVATE fmt::fmt)
elseif(VORNIX_FUZZ)
  message(WARNING "VORNIX_FUZZ needs clang; the fuzz targets are not built")
endif()
