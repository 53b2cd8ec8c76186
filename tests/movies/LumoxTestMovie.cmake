# Test movies, generated at build time by make_test_movie.py (see its header for the statements).
#
#   lumox_add_test_movie(<target> (DESCRIPTION <file> | LINES <line> ...) [OUTPUT <path>])
#
# Builds the SWF file <path> (default ${CMAKE_CURRENT_BINARY_DIR}/<target>.swf) as part of the
# build target <target>; the path is also in the variable <target>_FILE and in the target's
# property LUMOX_MOVIE_FILE. LINES are the description's lines (no semicolons: CMake lists).
# A test that uses the movie adds add_dependencies(<its executable> <target>).
#
#   lumox_add_test_movie(red_movie LINES "size 200 100" "background cc3300" "scenario frame 1"
#                                        "scenario fscommand hello world")
#   target_compile_definitions(my_test PRIVATE RED_MOVIE="${red_movie_FILE}")
#
#   lumox_write_if_changed(<path> <text>)
#
# Writes a file at configure time only when its text changed, so what is built from it is
# rebuilt only then.
include_guard(GLOBAL)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(LUMOX_TEST_MOVIE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/make_test_movie.py)

function(lumox_write_if_changed path text)
    set(old "")
    if(EXISTS ${path})
        file(READ ${path} old)
    endif()
    if(NOT old STREQUAL "${text}")
        file(WRITE ${path} "${text}")
    endif()
endfunction()

function(lumox_add_test_movie target)
    cmake_parse_arguments(ARG "" "DESCRIPTION;OUTPUT" "LINES" ${ARGN})
    if(NOT ARG_OUTPUT)
        set(ARG_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.swf)
    endif()
    if(ARG_LINES)
        set(description ${CMAKE_CURRENT_BINARY_DIR}/${target}.movie)
        string(JOIN "\n" text ${ARG_LINES})
        lumox_write_if_changed(${description} "${text}\n")
    elseif(ARG_DESCRIPTION)
        get_filename_component(description ${ARG_DESCRIPTION} ABSOLUTE)
    else()
        message(FATAL_ERROR "lumox_add_test_movie(${target}): DESCRIPTION or LINES is needed")
    endif()
    add_custom_command(OUTPUT ${ARG_OUTPUT}
        COMMAND ${Python3_EXECUTABLE} ${LUMOX_TEST_MOVIE_GENERATOR} ${description} ${ARG_OUTPUT}
        DEPENDS ${LUMOX_TEST_MOVIE_GENERATOR} ${description}
        COMMENT "Test movie ${target}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
    set_target_properties(${target} PROPERTIES LUMOX_MOVIE_FILE ${ARG_OUTPUT})
    set(${target}_FILE ${ARG_OUTPUT} PARENT_SCOPE)
endfunction()
