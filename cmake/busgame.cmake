# Small helpers shared by every folder's CMakeLists.

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in the order given
# first and then alphabetically, so that new services and subsystems plug in without editing a
# shared list.
function(busgame_add_subdirs)
  set(done "")
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
      list(APPEND done ${dir})
    endif()
  endforeach()
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(dir ${children})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      list(FIND done ${dir} seen)
      if(seen EQUAL -1)
        add_subdirectory(${dir})
      endif()
    endif()
  endforeach()
endfunction()

# busgame_test(NAME sources... LIBS libs... [GROUPED suite count...]): one GoogleTest executable
# registered with ctest, each test case as a ctest test of its own. GROUPED takes pairs of a suite
# name as gtest prints it (such as "Table/LevelWon") and a count: the cases of that suite run in
# `count` ctest tests ("Table/LevelWon.group_03_of_12") instead, each one process playing its share
# of the cases one after another (gtest's sharding), so that what a process builds once (parsed
# scenes, registered types) serves many cases. The output of a group names each case that passed
# or failed; `ctest -R` then picks groups, and the executable's --gtest_filter picks a case.
function(busgame_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;GROUPED" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(BUSGAME_PCH)
    busgame_test_headers("")
    target_precompile_headers(${name} REUSE_FROM busgame_test_headers)
  endif()
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE BUSGAME_ASSETS_DIR="${BUSGAME_ASSETS_DIR}"
                                             BUSGAME_SOURCE_DIR="${BUSGAME_SOURCE_DIR}")
  set(grouped "")
  while(T_GROUPED)
    list(POP_FRONT T_GROUPED suite count)
    if(NOT count MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "busgame_test(${name}): GROUPED ${suite} needs a count of groups, not \"${count}\"")
    endif()
    list(APPEND grouped "${suite}.*")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      math(EXPR shown "${i} + 1")
      string(LENGTH "${count}" width)
      string(LENGTH "${shown}" shownWidth)
      while(shownWidth LESS width)
        string(PREPEND shown "0")
        string(LENGTH "${shown}" shownWidth)
      endwhile()
      set(test "${suite}.group_${shown}_of_${count}")
      add_test(NAME ${test} COMMAND ${name} "--gtest_filter=${suite}.*")
      # A group plays many cases: started first, it does not finish alone at the end of a parallel run.
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${i}"
                                              TIMEOUT 1200 COST 1000)
    endforeach()
  endwhile()
  if(grouped)
    list(JOIN grouped ":" filter)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${filter}" PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# busgame_sanitized_optimisation(LEVEL targets...): in a sanitized Debug build (./test.sh), compiles
# these libraries at -O<LEVEL>. They hold the loops the tests spend their time in (the JSON parser
# and the scene loader read a 6 MB driving scene for every level a test plays), which run several
# times slower unoptimised under AddressSanitizer; the sanitizers' authors advise -O1 anyway. Other
# code stays at -O0, which compiles much faster and debugs better.
function(busgame_sanitized_optimisation level)
  if(NOT BUSGAME_SANITIZE)
    return()
  endif()
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O${level}>)
    # A precompiled header serves only files compiled at its own optimisation level.
    get_target_property(headers ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(headers)
      busgame_test_headers(${level})
      set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM busgame_test_headers_O${level})
    endif()
  endforeach()
endfunction()

# busgame_separate_sources(targets...): targets compiled file by file even in a unity build
# (BUSGAME_UNITY), because their files define the same names in anonymous namespaces.
function(busgame_separate_sources)
  foreach(target ${ARGN})
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()

# busgame_test_headers(LEVEL): with BUSGAME_PCH (./test.sh), the library headers that every test
# file parses (GoogleTest, the JSON library, the standard containers) are compiled once into a
# precompiled header that every test target uses: a small test file then compiles in about half the
# time. LEVEL is empty for the build type's own flags, or the -O level of the targets given to
# busgame_sanitized_optimisation (a precompiled header is refused at another optimisation level).
function(busgame_test_headers level)
  if(level STREQUAL "")
    set(target busgame_test_headers)
  else()
    set(target busgame_test_headers_O${level})
  endif()
  if(TARGET ${target})
    return()
  endif()
  set(anchor "${CMAKE_BINARY_DIR}/${target}.cpp")
  if(NOT EXISTS "${anchor}")
    file(WRITE "${anchor}" "// Compiles the precompiled test headers; the file itself is empty.\n")
  endif()
  add_library(${target} OBJECT "${anchor}")
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
  if(NOT level STREQUAL "")
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O${level}>)
  endif()
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <algorithm> <functional> <map> <memory> <optional> <set> <string> <string_view> <vector>)
endfunction()
