# The Wine harness of the win32 tree: a private prefix and home inside the build tree, and the
# program CTest uses to run every win32 test executable.
include_guard(GLOBAL)

set(LUMOX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(LUMOX_WINEHOME ${CMAKE_BINARY_DIR}/winehome)

configure_file(${CMAKE_SOURCE_DIR}/scripts/wine-env.sh.in ${CMAKE_BINARY_DIR}/wine-env.sh @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/scripts/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE @ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run CACHE FILEPATH
    "Runs a win32 program under the tree's Wine prefix" FORCE)
