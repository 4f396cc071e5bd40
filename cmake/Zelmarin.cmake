# Build helpers shared by every folder.

# zm_deliverable(<name> SOURCES ... [LIBS ...])
# A deliverable is a shared library of automation classes. It links the platform layer,
# never another deliverable, and is registered in the build's class registry after each link.
function(zm_deliverable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE zmAutomation ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND zmregister --registry ${ZM_REGISTRY_DIR} $<TARGET_FILE:${name}>
    COMMENT "Registering ${name}")
endfunction()

# zm_static(<name> SOURCES ... [LIBS ...]): code a deliverable and its tests both compile in.
function(zm_static name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zmAutomation ${ARG_LIBS})
endfunction()

# Under CI=true a tool, library or test clip a test needs is a fault when missing: the set-up
# installs them. Elsewhere what cannot run shows as skipped in ctest's summary.
if("$ENV{CI}" STREQUAL "true")
  set(ZM_CI ON)
else()
  set(ZM_CI OFF)
endif()
# A test program's exit status for "skipped" (tests/support/TestNeeds.h).
set(ZM_SKIP_EXIT 77)

# zm_test_environment(<out-var> <home-name> <qpa-platform>): what every test runs in: its own HOME
# and XDG folders, the build's registry, a private GStreamer registry and the test-media cache; in
# the sanitized build LeakSanitizer's list of what the libraries keep for the process's life.
function(zm_test_environment var home_name platform)
  set(home ${CMAKE_BINARY_DIR}/testhome/${home_name})
  file(MAKE_DIRECTORY ${home} ${home}/runtime)
  set(environment "QT_QPA_PLATFORM=${platform};HOME=${home};XDG_RUNTIME_DIR=${home}/runtime;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;ZELMARIN_REGISTRY=${ZM_REGISTRY_DIR};GST_REGISTRY=${CMAKE_BINARY_DIR}/gst-registry.bin;ZM_TEST_MEDIA_DIR=${CMAKE_BINARY_DIR}/test-media;ZM_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # Up to GCC 13 the run-time's __tls_get_addr interceptor takes a dynamic TLS block that happens to
  # sit at a given page offset for an old glibc's header and reads a wild range from it: the leak
  # check's tracer then dies at exit (now and then, after every test passed). Without the interceptor
  # the blocks are plain heap, reached from the thread's block table.
  if(ZM_SANITIZE)
    list(APPEND environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0:intercept_tls_get_addr=0")
  endif()
  set(${var} "${environment}" PARENT_SCOPE)
endfunction()

# zm_test(<name> SOURCES ... [LIBS ...] [DEPENDS targets...] [TIMEOUT seconds] [LABELS ...] [ARGS ...]
#         [SHARDS n])
# One GoogleTest executable, run headless with its own HOME, registry and GStreamer cache. A program
# that skipped a test exits with ZM_SKIP_EXIT, which ctest shows as skipped. SHARDS splits a long
# program into n ctest tests <name>_<i> (GoogleTest's sharding), which ctest spreads over the cores.
function(zm_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS;DEPENDS;LABELS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE zmTestSupport zmAutomation ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  zm_test_environment(environment ${name} offscreen)
  # scripts/test.sh runs these once more in the sanitized build: the tests labelled sanitize and the
  # media and pipeline tests (its ctest selections). That build makes only them (zm_sanitize_tests).
  if("sanitize" IN_LIST ARG_LABELS OR name MATCHES "^test_(media|pipeline)")
    set_property(GLOBAL APPEND PROPERTY ZM_SANITIZE_TEST_PROGRAMS ${name})
  endif()
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
    zm_test_properties(${name} TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}" ENVIRONMENT "${environment}")
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_${shard} COMMAND ${name} ${ARG_ARGS})
    zm_test_properties(${name}_${shard} TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}"
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# zm_test_properties(<test> TIMEOUT s [LABELS ...] [ENVIRONMENT ...]): what every test of the tree has.
function(zm_test_properties test)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  set_tests_properties(${test} PROPERTIES TIMEOUT ${ARG_TIMEOUT} SKIP_RETURN_CODE ${ZM_SKIP_EXIT})
  if(ARG_LABELS)
    set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# zm_test_tools(<out-var> <program>...): finds the programs a test runs; <out-var> lists those
# missing. Under CI=true a missing one fails the configuration.
function(zm_test_tools var)
  set(missing)
  foreach(program IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "ZM_TOOL_${program}" found)
    find_program(${found} ${program})
    if(NOT ${found})
      list(APPEND missing ${program})
    endif()
  endforeach()
  if(missing AND ZM_CI)
    list(JOIN missing ", " names)
    message(FATAL_ERROR "The tests need ${names}, which scripts/setup.sh installs: under CI=true they must be there.")
  endif()
  set(${var} ${missing} PARENT_SCOPE)
endfunction()

# zm_test_left_out(<name> <reason>): a test this machine cannot run stays in ctest's list and shows
# as skipped, with the reason in its output (run with CI=true, it fails).
function(zm_test_left_out name reason)
  message(STATUS "${name} will be skipped: ${reason}")
  add_test(NAME ${name} COMMAND sh -c "echo 'Skipped: ${reason}'; [ \"\$CI\" != true ] || exit 1; exit ${ZM_SKIP_EXIT}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${ZM_SKIP_EXIT})
endfunction()

# zm_display_test(<name> COMMAND <program> <args>... [TOOLS <program>...] [WINDOW_MANAGER]
#                 [TIMEOUT s] [LABELS ...])
# The command on a fresh X server (xvfb-run, the xcb platform), with openbox managing its windows
# under WINDOW_MANAGER; TOOLS are further programs it runs. Without them the test shows as skipped
# (under CI=true configuration fails).
function(zm_display_test name)
  cmake_parse_arguments(ARG "WINDOW_MANAGER" "TIMEOUT" "COMMAND;TOOLS;LABELS" ${ARGN})
  set(tools xvfb-run ${ARG_TOOLS})
  set(wrapper)
  if(ARG_WINDOW_MANAGER)
    list(APPEND tools openbox xprop)
    set(wrapper ${CMAKE_SOURCE_DIR}/tests/support/with_window_manager.sh)
  endif()
  zm_test_tools(missing ${tools})
  if(missing)
    list(JOIN missing ", " names)
    zm_test_left_out(${name} "${names} not installed (scripts/setup.sh installs them)")
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  zm_test_environment(environment ${name} xcb)
  add_test(NAME ${name} COMMAND ${ZM_TOOL_xvfb_run} -a -s "-screen 0 1280x1024x24" ${wrapper} ${ARG_COMMAND})
  zm_test_properties(${name} TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}" ENVIRONMENT "${environment}")
endfunction()

# zm_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program; never part of ctest.
function(zm_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE zmAutomation ${ARG_LIBS} benchmark::benchmark)
endfunction()

# zm_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer entry point, built only with ZM_FUZZ (clang).
# The static libraries it links get coverage instrumentation; target zm_fuzzers builds them all.
function(zm_fuzzer name)
  if(NOT ZM_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  foreach(lib IN LISTS ARG_LIBS)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
  add_dependencies(zm_fuzzers ${name})
endfunction()
