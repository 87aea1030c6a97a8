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

# busgame_test(NAME sources... LIBS libs...): one GoogleTest executable registered with ctest.
function(busgame_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE BUSGAME_ASSETS_DIR="${BUSGAME_ASSETS_DIR}"
                                             BUSGAME_SOURCE_DIR="${BUSGAME_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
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
