# libFuzzer targets, built with clang whenever the build is configured with
# -DVORNIX_FUZZ=ON (scripts/fuzz.sh makes such a build beside the main one
# and runs every target for a bounded time). They do not need the tests.
#
# In a fuzz build every module is compiled with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the modules that read outside input with the
# fuzzer's coverage too, so that the targets see, and check, the code they
# reach through the modules' libraries. The others (the buffer's erase of four
# thousand cells, say) stay free of the coverage's comparison hooks, which
# would cost more than the parsing itself.
#
# Each target is fuzz/<name>_fuzz.cc with its seed corpus in
# fuzz/corpus/<name>/ and, when present, a dictionary fuzz/dict/<name>.dict.
option(VORNIX_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(VORNIX_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(VORNIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VORNIX_FUZZ needs clang: configure with CXX=clang++ (scripts/fuzz.sh does)")
  endif()
  add_compile_options(${VORNIX_FUZZ_FLAGS})
  add_link_options(${VORNIX_FUZZ_FLAGS})
endif()

# One target: fuzz/<name>_fuzz.cc linked with the modules it reaches.
function(vornix_fuzz_target name)
  add_executable(${name}_fuzz ${PROJECT_SOURCE_DIR}/fuzz/${name}_fuzz.cc)
  target_include_directories(${name}_fuzz PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name}_fuzz PRIVATE ${ARGN})
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name}_fuzz)
endfunction()

function(vornix_add_fuzz_targets)
  if(NOT VORNIX_FUZZ)
    # A build with another compiler still offers the fuzz build, when clang
    # is there: `cmake --build build --target fuzz` builds build-fuzz/.
    find_program(VORNIX_CLANGXX clang++)
    if(VORNIX_CLANGXX)
      add_custom_target(fuzz
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh --build-only
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        USES_TERMINAL
        COMMENT "Building the fuzz targets with clang in build-fuzz/")
    endif()
    return()
  endif()
  add_custom_target(fuzz_targets)
  foreach(module IN ITEMS base hexfile sim core ports cli)
    target_compile_options(vornix_${module} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  # The part model fills whole memories for every state read: no input is
  # parsed there.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/sim/part_model.cc TARGET_DIRECTORY vornix_sim
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
  # Of the window, only the file dialog's path logic reads what is typed.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/ui/file_dialog.cc TARGET_DIRECTORY vornix_ui
    PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  vornix_fuzz_target(hex_reader vornix_hexfile)
  vornix_fuzz_target(state_file vornix_sim)
  vornix_fuzz_target(program_options vornix_core)
  vornix_fuzz_target(settings_file vornix_core)
  vornix_fuzz_target(recent_files vornix_core)
  vornix_fuzz_target(file_dialog_path vornix_ui)
  vornix_fuzz_target(cli_options vornix_cli)
  # The key decoder turns what the terminal sends into keys.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/forms/terminal_keys.cc TARGET_DIRECTORY vornix_forms
    PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  vornix_fuzz_target(key_decoder vornix_forms)
endfunction()
