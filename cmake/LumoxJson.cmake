# nlohmann/json for every tree as one target, lumox::json. Natively the headers are on the
# compiler's own search path. The win32 tree gets an include folder in the build tree that holds
# only nlohmann/ (a link to the system headers), so the cross compiler sees nothing else of
# /usr/include.
include_guard(GLOBAL)

set(LUMOX_JSON_HEADERS /usr/include/nlohmann CACHE PATH "The folder nlohmann/ of the JSON headers")
if(NOT EXISTS ${LUMOX_JSON_HEADERS}/json.hpp)
    message(FATAL_ERROR "nlohmann/json headers not found in ${LUMOX_JSON_HEADERS} (nlohmann-json3-dev)")
endif()

add_library(lumox::json INTERFACE IMPORTED GLOBAL)
if(LUMOX_WIN32)
    set(LUMOX_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
    file(MAKE_DIRECTORY ${LUMOX_JSON_INCLUDE})
    file(CREATE_LINK ${LUMOX_JSON_HEADERS} ${LUMOX_JSON_INCLUDE}/nlohmann SYMBOLIC)
    set_target_properties(lumox::json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${LUMOX_JSON_INCLUDE})
else()
    get_filename_component(LUMOX_JSON_INCLUDE ${LUMOX_JSON_HEADERS} DIRECTORY)
    # The system include folder is searched anyway; naming it again would reorder the search.
    if(NOT LUMOX_JSON_INCLUDE STREQUAL "/usr/include")
        set_target_properties(lumox::json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${LUMOX_JSON_INCLUDE})
    endif()
endif()
