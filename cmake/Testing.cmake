# mowrace_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1] [ENV K=V ...] [NO_MAIN])
# One executable per area; every GoogleTest case becomes its own CTest entry.
include(GoogleTest)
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
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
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
