# A header-only library from the system's /usr/include as one target for every tree:
#   lumox_system_headers(TARGET lumox::x FOLDER /usr/include/x PROBE x.hpp PACKAGE debian-package)
# Natively the headers are on the compiler's own search path. The win32 tree gets an include folder
# in the build tree that holds only that one folder (a link to the system headers), so the cross
# compiler sees nothing else of /usr/include.
include_guard(GLOBAL)

function(lumox_system_headers)
    cmake_parse_arguments(ARG "" "TARGET;FOLDER;PROBE;PACKAGE" "" ${ARGN})
    if(NOT EXISTS ${ARG_FOLDER}/${ARG_PROBE})
        message(FATAL_ERROR "${ARG_FOLDER}/${ARG_PROBE} not found (Debian package ${ARG_PACKAGE})")
    endif()
    get_filename_component(name ${ARG_FOLDER} NAME)
    get_filename_component(parent ${ARG_FOLDER} DIRECTORY)

    add_library(${ARG_TARGET} INTERFACE IMPORTED GLOBAL)
    if(LUMOX_WIN32)
        set(include ${CMAKE_BINARY_DIR}/${name}-include)
        file(MAKE_DIRECTORY ${include})
        file(CREATE_LINK ${ARG_FOLDER} ${include}/${name} SYMBOLIC)
        set_target_properties(${ARG_TARGET} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include})
    elseif(NOT parent STREQUAL "/usr/include")
        # The system include folder is searched anyway; naming it again would reorder the search.
        set_target_properties(${ARG_TARGET} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${parent})
    endif()
endfunction()
