# Shared build helpers: one static library per module, one test executable per module.

function(velmarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
  # g++ 12 at -O3 reports an overlapping copy inside the standard library for every
  # `"text" + std::string` it inlines (a false report of the compiler, fixed in later
  # releases); the optimised build would otherwise print it for a dozen files.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VELMARIN_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(velmarin_sanitize target)
  if(VELMARIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    # The sanitizers' per-check data makes large executables (a few hundred MB each, with one
    # test executable per module): a position-dependent link drops its relocation table and the
    # debug sections are stored compressed. Both are link-time only, so the compile cache holds.
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -no-pie -Wl,--compress-debug-sections=zlib)
  endif()
endfunction()

# velmarin_module(<target> DIR <source dir> [DEPS <targets...>] [PUBLIC_LIBS <libs...>])
# Every .cpp below DIR belongs to the module; the include root is the repository root,
# so headers are included by their path ("Core/Modules/Logger/Log.h").
function(velmarin_module target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(NOT sources)
    # A module that has no source yet: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  velmarin_warnings(${target})
  velmarin_sanitize(${target})
endfunction()

# velmarin_tests(<target> DIR <test dir> DEPS <targets...>)
function(velmarin_tests target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} velmarin_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  velmarin_warnings(${target})
  velmarin_sanitize(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
