# zlib for every tree as one target, lumox::zlib: the system library in the native and fuzz
# trees, the static MinGW libz.a in the win32 tree (the product needs only system DLLs).
include_guard(GLOBAL)

if(LUMOX_WIN32)
    find_library(LUMOX_ZLIB_STATIC NAMES libz.a REQUIRED)
    find_path(LUMOX_ZLIB_INCLUDE zlib.h REQUIRED)
    add_library(lumox::zlib STATIC IMPORTED GLOBAL)
    set_target_properties(lumox::zlib PROPERTIES
        IMPORTED_LOCATION ${LUMOX_ZLIB_STATIC}
        INTERFACE_INCLUDE_DIRECTORIES ${LUMOX_ZLIB_INCLUDE})
else()
    find_package(ZLIB REQUIRED)
    add_library(lumox::zlib INTERFACE IMPORTED GLOBAL)
    target_link_libraries(lumox::zlib INTERFACE ZLIB::ZLIB)
endif()
