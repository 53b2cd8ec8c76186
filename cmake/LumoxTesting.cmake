# Test helpers shared by every folder: unit tests, script tests and fuzz targets.
#
#   lumox_add_gtest(name SOURCES a.cpp ... [LIBS lib ...] [LABELS l ...])
#   lumox_add_fuzzer(name SOURCE f.cpp CORPUS dir [LIBS lib ...])
#   lumox_add_script_tests(DIR dir COMMAND cmd ... [PREFIX p] [EXCLUDE feature/name ...])
#   lumox_add_family_script_tests(family)
#   lumox_add_net_gtest(name ...)           network tests (tests/net/LumoxNetTesting.cmake)
#
# In the fuzz tree only fuzz targets are built; elsewhere fuzz targets are skipped.

include_guard(GLOBAL)
enable_testing()

# Adds each named subfolder of the current folder that has a CMakeLists.txt.
function(lumox_add_subdirectories)
    foreach(dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

if(LUMOX_WIN32)
    include(LumoxWine)
endif()

if(NOT LUMOX_FUZZ)
    if(LUMOX_WIN32)
        # GoogleTest is built from the distribution's sources with the cross compiler.
        set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        foreach(t gtest gtest_main gmock gmock_main)
            target_compile_options(${t} PRIVATE -Wno-error)
        endforeach()
    else()
        find_package(GTest REQUIRED)
    endif()
endif()

# The program that runs a win32 test program (Wine here); empty in the native tree.
if(LUMOX_WIN32)
    set(LUMOX_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
    set(LUMOX_EMULATOR "")
endif()

function(lumox_add_gtest name)
    if(LUMOX_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gtest)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "unit;${ARG_LABELS}")
endfunction()

# The fuzz tree records every target with its seed corpus in fuzzers.txt, which the test command
# reads to run each target briefly.
if(LUMOX_FUZZ)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "")
endif()

function(lumox_add_fuzzer name)
    if(NOT LUMOX_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt "${name}\t$<TARGET_FILE:${name}>\t${ARG_CORPUS}\n")
    # One generation of the resolved list, after every folder has added its targets: a second
    # file(GENERATE) of the same output is an error.
    get_property(resolved_list_planned GLOBAL PROPERTY LUMOX_FUZZERS_RESOLVED_PLANNED)
    if(NOT resolved_list_planned)
        set_property(GLOBAL PROPERTY LUMOX_FUZZERS_RESOLVED_PLANNED ON)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL file GENERATE
                       OUTPUT ${CMAKE_BINARY_DIR}/fuzzers-resolved.txt INPUT ${CMAKE_BINARY_DIR}/fuzzers.txt)
    endif()
endfunction()

# One CTest test per script: the script's output must equal the .out file beside it.
function(lumox_add_script_tests)
    if(LUMOX_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "DIR;PREFIX" "COMMAND;EXCLUDE" ${ARGN})
    if(NOT ARG_PREFIX)
        set(ARG_PREFIX script)
    endif()
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${ARG_DIR}/*.lxs)
    foreach(script ${scripts})
        file(RELATIVE_PATH rel ${ARG_DIR} ${script})
        string(REGEX REPLACE "\\.lxs$" "" rel ${rel})
        string(REGEX REPLACE "\\.lxs$" ".out" expected ${script})
        if(rel IN_LIST ARG_EXCLUDE)
            continue()
        endif()
        add_test(NAME ${ARG_PREFIX}/${rel}
                 COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/run-script-test.sh
                         ${expected} ${script} -- ${ARG_COMMAND})
        set_tests_properties(${ARG_PREFIX}/${rel} PROPERTIES LABELS script)
    endforeach()
endfunction()

# The script tests of a host family folder, run by `lumox run -p`: its scripts/ in both trees
# (script/<family>/...), its win32-scripts/ in the win32 tree (script-win32/<family>/...).
function(lumox_add_family_script_tests family)
    set(tool ${LUMOX_EMULATOR} $<TARGET_FILE:lumox> run -p)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/scripts)
        lumox_add_script_tests(DIR ${CMAKE_CURRENT_SOURCE_DIR}/scripts PREFIX script/${family} COMMAND ${tool})
    endif()
    if(LUMOX_WIN32 AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/win32-scripts)
        lumox_add_script_tests(DIR ${CMAKE_CURRENT_SOURCE_DIR}/win32-scripts PREFIX script-win32/${family}
                               COMMAND ${tool})
    endif()
endfunction()

# Test movies generated at build time: lumox_add_test_movie(...), documented in its file.
include(${CMAKE_SOURCE_DIR}/tests/movies/LumoxTestMovie.cmake)

# Network tests with their peers: lumox_add_net_gtest(...), documented in its file.
include(${CMAKE_SOURCE_DIR}/tests/net/LumoxNetTesting.cmake)
