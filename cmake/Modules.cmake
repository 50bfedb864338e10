# Helpers that let each folder declare its own target without touching a shared list.
#
# A library folder (base/, core/, ...) is an INTERFACE target that gathers its components.
# A component is a sub-folder with its own CMakeLists.txt calling vantrell_component(); its
# *.cpp files (not recursive) become one static library linked into the parent target.

add_library(vantrell_options INTERFACE)
target_include_directories(vantrell_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_options(vantrell_options INTERFACE
  -Wall -Wextra -Wno-missing-field-initializers
  # GCC 12 at -O2 and above reports code it has inlined from the libraries, falsely: Asio's
  # coroutine frame allocator (operator new over malloc, operator delete over free) as a
  # mismatch, std::optional, std::variant and std::string members moved or copied as maybe
  # uninitialised, and std::string's copies as overlapping or overflowing. Reads of uninitialised
  # memory are caught by the test builds instead (VANTRELL_CHECKS in CMakeLists.txt).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-mismatched-new-delete;-Wno-maybe-uninitialized;-Wno-restrict;-Wno-stringop-overflow>
  $<$<BOOL:${VANTRELL_WERROR}>:-Werror>)
target_compile_definitions(vantrell_options INTERFACE
  VANTRELL_VERSION="${PROJECT_VERSION}"
  VANTRELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
function(vantrell_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# vantrell_component(<name> INTO <library> [DEPS ...] [PRIVATE_DEPS ...] [SOURCES ...])
# Sources default to the *.cpp files of the current folder.
function(vantrell_component name)
  cmake_parse_arguments(A "" "INTO" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC vantrell_options ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vantrell_options ${A_DEPS})
  endif()
  if(A_INTO)
    target_link_libraries(${A_INTO} INTERFACE ${name})
  endif()
endfunction()

# One precompiled header for every test executable (the GoogleTest headers are the same for all,
# and one copy of the .gch instead of one per target keeps a build small).
# GCC 12 at -O2 and above also takes the std::string temporaries that tests build in plenty
# ("k" + std::to_string(i)) for copies out of bounds; the test sources are compiled without that
# warning (the precompiled header shares their flags).
set(VANTRELL_TEST_WARNINGS $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds>)
if(VANTRELL_TESTS)
  file(WRITE ${PROJECT_BINARY_DIR}/generated/test_pch.cpp "// precompiled header holder\n")
  add_library(vantrell_test_pch STATIC ${PROJECT_BINARY_DIR}/generated/test_pch.cpp)
  target_link_libraries(vantrell_test_pch PUBLIC vantrell_options GTest::gmock GTest::gtest)
  target_compile_options(vantrell_test_pch PRIVATE ${VANTRELL_TEST_WARNINGS})
  target_precompile_headers(vantrell_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <string> <string_view> <vector> <map> <optional> <memory>)
endif()

# vantrell_test(<name> [DEPS ...] [SOURCES ...] [LABELS ...])
# One GoogleTest executable from the *.cpp files of the current folder; each case is
# its own CTest entry, discovered when the tests run.
function(vantrell_test name)
  if(NOT VANTRELL_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "DEPS;SOURCES;LABELS;ENVIRONMENT" ${ARGN})
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()  # a test folder whose first source is not written yet
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vantrell_options ${A_DEPS} GTest::gmock GTest::gtest_main)
  if(VANTRELL_CHECKS STREQUAL "sanitize")
    # Libraries stay loaded so that leak reports name them (see the source).
    target_link_libraries(${name} PRIVATE vantrell_keep_libraries_loaded)
    target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
  target_compile_options(${name} PRIVATE ${VANTRELL_TEST_WARNINGS})
  target_precompile_headers(${name} REUSE_FROM vantrell_test_pch)
  set(props TIMEOUT 120)
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(A_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${A_ENVIRONMENT}")
  endif()
  # Parameterised cases are named by their name generators; the printed parameter stays out
  # of the CTest name.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ${props})
endfunction()

# vantrell_bench(<name> [DEPS ...] [SOURCES ...])
function(vantrell_bench name)
  if(NOT VANTRELL_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE vantrell_options ${A_DEPS} benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY VANTRELL_BENCHES ${name})
endfunction()
