# One static library per directory of src/, vornix_<name>, built from
# src/<name>/*.cc. DEPS are the modules it uses (PUBLIC: what they reach, it
# reaches); scripts/check_includes.py holds every source file's includes to
# them.
set(VORNIX_MODULES "" CACHE INTERNAL "")

function(vornix_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cc)
  # A module's main.cc is the main() of its own executable, not part of the library.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cc$")
  if(NOT srcs)
    message(FATAL_ERROR "vornix_module(${name}): src/${name} has no .cc file")
  endif()
  set(target vornix_${name})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${M_DEPS} ${M_LIBS} ${VORNIX_FMT})
  if(name STREQUAL "forms" AND CURSES_INCLUDE_DIRS)
    target_include_directories(${target} PUBLIC ${CURSES_INCLUDE_DIRS})
  endif()
  set(VORNIX_MODULES ${VORNIX_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# tests/<module>/*_test.cc -> <module>_tests, run through CTest, each linked
# with the shared helpers of tests/support.
# Without GoogleTest (scripts/deps.sh installs it only with --test) the
# programs still build; scripts/test.sh then fails on finding no tests.
function(vornix_add_tests)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(STATUS "GoogleTest not found: the tests are not built (scripts/deps.sh --test installs it)")
    return()
  endif()
  include(GoogleTest)
  include(${PROJECT_SOURCE_DIR}/tests/support/support.cmake)
  foreach(name IN LISTS VORNIX_MODULES)
    file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*_test.cc)
    if(tests)
      add_executable(${name}_tests ${tests})
      target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
      target_link_libraries(${name}_tests PRIVATE vornix_${name} vornix_test_support GTest::gtest GTest::gmock GTest::gtest_main)
      target_compile_definitions(${name}_tests PRIVATE
        VORNIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VORNIX_BINARY_DIR="${PROJECT_BINARY_DIR}")
      if(EXISTS ${PROJECT_SOURCE_DIR}/tests/${name}/extra.cmake)
        include(${PROJECT_SOURCE_DIR}/tests/${name}/extra.cmake)
      endif()
      gtest_discover_tests(${name}_tests
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300)
    endif()
  endforeach()
endfunction()

# bench/<module>_*.cc -> one benchmark executable each (never run as tests);
# bench/<module>.cmake, when present, is included after them.
function(vornix_add_benchmarks)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    message(STATUS "Google Benchmark not found: benchmarks are not built")
    return()
  endif()
  foreach(name IN LISTS VORNIX_MODULES)
    file(GLOB benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${name}_*.cc)
    foreach(src IN LISTS benches)
      get_filename_component(exe ${src} NAME_WE)
      add_executable(${exe} ${src})
      target_link_libraries(${exe} PRIVATE vornix_${name} benchmark::benchmark benchmark::benchmark_main)
    endforeach()
    # bench/<module>.cmake adds what a module's benchmarks need beyond it.
    if(benches AND EXISTS ${PROJECT_SOURCE_DIR}/bench/${name}.cmake)
      include(${PROJECT_SOURCE_DIR}/bench/${name}.cmake)
    endif()
  endforeach()
endfunction()

# Fails the configure step when `target` reaches any of the forbidden modules
# through its link libraries, directly or not: the layering is part of the
# build, not only of the documentation.
function(vornix_forbid_deps target)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(libs ${t} LINK_LIBRARIES)
    endif()
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  foreach(f IN LISTS ARGN)
    if(vornix_${f} IN_LIST seen)
      message(FATAL_ERROR "layering: ${target} must not depend on vornix_${f}")
    endif()
  endforeach()
endfunction()
