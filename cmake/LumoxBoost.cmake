# Boost headers for every tree as one target, lumox::boost. Natively they are the system headers
# on the compiler's own search path. The win32 tree gets an include folder in the build tree that
# holds only boost/ (a link to the system headers), so the cross compiler sees nothing else of
# /usr/include.
include_guard(GLOBAL)

set(LUMOX_BOOST_HEADERS /usr/include/boost CACHE PATH "The folder boost/ of the Boost headers")
if(NOT EXISTS ${LUMOX_BOOST_HEADERS}/version.hpp)
    message(FATAL_ERROR "Boost headers not found in ${LUMOX_BOOST_HEADERS} (libboost1.81-dev)")
endif()

add_library(lumox::boost INTERFACE IMPORTED GLOBAL)
if(LUMOX_WIN32)
    set(LUMOX_BOOST_INCLUDE ${CMAKE_BINARY_DIR}/boost-include)
    file(MAKE_DIRECTORY ${LUMOX_BOOST_INCLUDE})
    file(CREATE_LINK ${LUMOX_BOOST_HEADERS} ${LUMOX_BOOST_INCLUDE}/boost SYMBOLIC)
    set_target_properties(lumox::boost PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${LUMOX_BOOST_INCLUDE})
else()
    get_filename_component(LUMOX_BOOST_INCLUDE ${LUMOX_BOOST_HEADERS} DIRECTORY)
    # The system include folder is searched anyway; naming it again would reorder the search.
    if(NOT LUMOX_BOOST_INCLUDE STREQUAL "/usr/include")
        set_target_properties(lumox::boost PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${LUMOX_BOOST_INCLUDE})
    endif()
endif()
