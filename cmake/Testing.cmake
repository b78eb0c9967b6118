# mowrace_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1] [ENV K=V ...] [NO_MAIN])
# One executable per area; every GoogleTest case becomes its own CTest entry.
include(GoogleTest)

# The lane a test runs in, from where it lives: tests/unit, tests/integration or tests/e2e, and
# "screenshot" for the programs that draw with the GL renderer (named *_screenshot_tests), wherever
# they live. `ctest -L '^(unit|integration)$'` is the fast lane (scripts/test.sh --fast). Programs whose
# tests run our threads (the HTTP server, the room service, the audio thread, the instance channel) also
# carry LABELS threads: scripts/test-tsan.sh runs those under ThreadSanitizer.
function(mowrace_test_lane out name dir)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${dir}")
  string(REGEX MATCH "^[^/]+" lane "${rel}")
  if(name MATCHES "screenshot")
    set(lane screenshot)
  endif()
  if(NOT lane MATCHES "^(unit|integration|e2e|screenshot)$")
    message(FATAL_ERROR "test ${name} in ${dir} is in no lane (unit, integration, e2e)")
  endif()
  set(${out} ${lane} PARENT_SCOPE)
endfunction()

# Puts tests added with plain add_test (scripts, fuzzers, the game binary itself) in their folder's lane.
function(mowrace_test_lanes)
  foreach(name ${ARGN})
    mowrace_test_lane(lane ${name} "${CMAKE_CURRENT_SOURCE_DIR}")
    set_tests_properties(${name} PROPERTIES LABELS ${lane})
  endforeach()
endfunction()
function(mowrace_add_test)
  cmake_parse_arguments(T "NO_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # Test files each keep their own helpers in anonymous namespaces; they are compiled one by one.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} mowrace_test_support GTest::gtest GTest::gmock mowrace_warnings)
  if(NOT T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  mowrace_test_lane(lane ${T_NAME} "${CMAKE_CURRENT_SOURCE_DIR}")
  # A program that draws but is named otherwise says so with LABELS screenshot.
  if("screenshot" IN_LIST T_LABELS)
    set(lane screenshot)
    list(REMOVE_ITEM T_LABELS screenshot)
  endif()
  list(PREPEND T_LABELS ${lane})
  set(props TIMEOUT ${T_TIMEOUT})
  # Leaks that libraries outside ours (the GL driver, SDL's bus connection) keep until exit are listed
  # in one place; our own code is never suppressed.
  list(PREPEND T_ENV "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  list(APPEND T_ENV "MOWRACE_ASSETS=${MOWRACE_ASSET_DIR}" "MOWRACE_BUILD_DIR=${CMAKE_BINARY_DIR}")
  # Every test, and every copy of the game a test starts, lives on the same day, whatever the calendar
  # says: the shipped events' dates are judged against it.
  list(APPEND T_ENV "MOWRACE_TODAY=2027-01-04T09:00:00")
  # No test starts a browser: addresses the game would open are printed instead.
  list(APPEND T_ENV "MOWRACE_OPEN_URLS=off")
  # The environment travels as a launcher ("cmake -E env K=V ... test"): gtest_discover_tests splits a
  # list-valued ENVIRONMENT property, so only its first variable would reach the test.
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${T_ENV}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  # The labels are set by a file CTest reads after the discovered tests: gtest_discover_tests passes its
  # properties on as one flat list, where a second label would read as a property name.
  set(label_file "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
  file(WRITE "${label_file}"
       "if(DEFINED ${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_file}")
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in name order, leaving out
# any listed in MOWRACE_SKIP by its path from the repository root (e.g. "engine/render").
function(mowrace_add_subdirs)
  cmake_parse_arguments(S "" "" "FIRST" ${ARGN})
  foreach(name ${S_FIRST})
    set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    if(EXISTS "${dir}/CMakeLists.txt" AND NOT rel IN_LIST MOWRACE_SKIP)
      add_subdirectory(${dir})
    endif()
  endforeach()
  file(GLOB dirs LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(dir ${dirs})
    get_filename_component(name ${dir} NAME)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    if(NOT name IN_LIST S_FIRST AND EXISTS "${dir}/CMakeLists.txt" AND NOT rel IN_LIST MOWRACE_SKIP)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# mowrace_add_fuzz_test(NAME name SOURCES entry.cpp code-under-test.cpp... SCRIPT run.sh [SECONDS n])
# A libFuzzer target built with the project's flags (clang only). The code under test is compiled into
# the target itself so libFuzzer sees its coverage; the test runs the script with the built fuzzer.
function(mowrace_add_fuzz_test)
  cmake_parse_arguments(F "" "NAME;SCRIPT;SECONDS" "SOURCES" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  set_target_properties(${F_NAME} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${F_NAME} PRIVATE nlohmann_json::nlohmann_json mowrace_warnings)
  set(sanitizers fuzzer)
  if(NOT MOWRACE_SANITIZE)
    list(APPEND sanitizers address undefined)
  endif()
  list(JOIN sanitizers "," sanitizers)
  target_compile_options(${F_NAME} PRIVATE -fsanitize=${sanitizers} -fno-sanitize-recover=undefined)
  target_link_options(${F_NAME} PRIVATE -fsanitize=${sanitizers})
  add_test(NAME ${F_NAME} COMMAND bash ${F_SCRIPT} $<TARGET_FILE:${F_NAME}> ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}.run
                                  ${F_SECONDS})
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 240)
  mowrace_test_lanes(${F_NAME})
endfunction()
