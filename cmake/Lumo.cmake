# One static library per src/ folder; its sources are every .cpp below it.
function(lumo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose first classes have not landed yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Precompiled headers for groups of targets that all include the same heavy
# third-party headers: the first target of a group compiles them, the others
# reuse its result (their compile options must match). Groups: GTEST (every
# test executable); QT (the GUI and its tests) is there for src/ui.
set(LUMO_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <memory> <map> <functional> <optional>)
set(LUMO_PCH_QT <QtWidgets> <string> <vector> <memory>)
function(lumo_precompile_headers target group)
  if(NOT LUMO_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY LUMO_PCH_OWNER_${group})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${LUMO_PCH_${group}})
    set_property(GLOBAL PROPERTY LUMO_PCH_OWNER_${group} ${target})
  endif()
endfunction()

# One GoogleTest executable per tests/ folder, registered with CTest; its
# tests carry the folder's name as their label (ctest -L report).
function(lumo_add_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} lumo_testsupport GTest::gmock GTest::gtest_main)
  add_dependencies(${target} lumo_resources)
  lumo_precompile_headers(${target} GTEST)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "LUMO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data" LABELS ${folder}
    DISCOVERY_TIMEOUT 60)
endfunction()
