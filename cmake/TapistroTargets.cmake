# Helpers for the folders' own CMakeLists: tests, fuzzers and area discovery.

# Adds every <root>/<area>/CMakeLists.txt that exists, so each area owns its own list.
function(tapistro_add_areas root)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Paths as the test programs see them: under Wine the Linux tree is drive Z:.
function(tapistro_target_path out path)
  if(CMAKE_CROSSCOMPILING)
    set(${out} "Z:${path}" PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(TAPISTRO_TESTDATA_DIR ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
set(TAPISTRO_TEST_TMP_DIR ${CMAKE_BINARY_DIR}/test-tmp)
set(TAPISTRO_DEPS_SRC_DIR ${CMAKE_SOURCE_DIR}/build/deps/src)

# tapistro_add_test(<name> SOURCES ... LIBS ...): a GoogleTest program registered with CTest.
# Natively each test case is its own CTest test; under Wine the whole program is one, since
# discovering cases would start Wine once more per case.
function(tapistro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  tapistro_target_path(testdata ${TAPISTRO_TESTDATA_DIR})
  tapistro_target_path(tmp ${TAPISTRO_TEST_TMP_DIR}/${name})
  tapistro_target_path(depsrc ${TAPISTRO_DEPS_SRC_DIR})
  file(MAKE_DIRECTORY ${TAPISTRO_TEST_TMP_DIR}/${name})
  target_compile_definitions(${name} PRIVATE
    TAPISTRO_TESTDATA="${testdata}" TAPISTRO_TEST_TMP="${tmp}" TAPISTRO_DEPS_SRC="${depsrc}")
  if(MINGW)
    target_link_options(${name} PRIVATE -mconsole)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# tapistro_add_test_at_dpi(<name> <dpi> <gtest filter>): the test program's cases that match the
# filter again, with Wine reporting the DPI (scripts/wine-at-dpi.sh, a prefix of its own).
function(tapistro_add_test_at_dpi name dpi filter)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name}_${dpi}dpi
             COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-at-dpi.sh ${dpi} $<TARGET_FILE:${name}> --gtest_filter=${filter})
    set_tests_properties(${name}_${dpi}dpi PROPERTIES TIMEOUT 300 RESOURCE_LOCK wineprefix-dpi${dpi})
  endif()
endfunction()

# tapistro_add_fuzzer(<name> SOURCES ... LIBS ... CORPUS <dir>...): a libFuzzer program; the
# test script runs each one for a bounded time over its corpus directories.
function(tapistro_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  string(JOIN "," corpus ${F_CORPUS})
  set_property(GLOBAL APPEND PROPERTY TAPISTRO_FUZZERS "${name}|${corpus}")
  get_property(all GLOBAL PROPERTY TAPISTRO_FUZZERS)
  string(REPLACE ";" "\n" lines "${all}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${lines}\n")
endfunction()
