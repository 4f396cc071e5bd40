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

# zm_test(<name> SOURCES ... [LIBS ...] [DEPENDS targets...] [TIMEOUT seconds] [LABELS ...])
# One GoogleTest executable, run headless with its own HOME, registry and GStreamer cache.
function(zm_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE zmTestSupport zmAutomation ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  file(MAKE_DIRECTORY ${home} ${home}/runtime)
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_RUNTIME_DIR=${home}/runtime;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;ZELMARIN_REGISTRY=${ZM_REGISTRY_DIR};GST_REGISTRY=${CMAKE_BINARY_DIR}/gst-registry.bin;ZM_TEST_MEDIA_DIR=${CMAKE_BINARY_DIR}/test-media;ZM_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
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
