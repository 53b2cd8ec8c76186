# Network tests of the win32 tree (read from cmake/LumoxTesting.cmake, before any folder uses it):
#
#   lumox_add_net_gtest(name SOURCES a.cpp ... [LIBS lib ...] [PEERS kind ...] [NAMESPACE_WIDE]
#                       [STATE script])
#
# The test program runs through tests/net/run_with_peers.py, which starts the named peers on
# 127.0.0.1 first (kinds in that file), and only inside the session's private network namespace
# (otherwise it reports itself skipped). It requires the guard fixture (tests/net) and has the
# labels unit;net. NAMESPACE_WIDE: the test changes state of the whole namespace (sysctls,
# interfaces, routes) and takes a lock; other network tests use ports of their own and run in
# parallel. STATE: a script that changes the namespace around the test ("script up" before it,
# "script down" after it); implies NAMESPACE_WIDE.
include_guard(GLOBAL)

set(LUMOX_NET_PEER_WRAPPER ${CMAKE_CURRENT_LIST_DIR}/run_with_peers.py)

function(lumox_add_net_gtest name)
    if(LUMOX_FUZZ OR NOT LUMOX_WIN32)
        return()
    endif()
    cmake_parse_arguments(ARG "NAMESPACE_WIDE" "STATE" "SOURCES;LIBS;PEERS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gtest ws2_32)
    set(peers "")
    foreach(peer ${ARG_PEERS})
        list(APPEND peers --peer ${peer})
    endforeach()
    if(ARG_STATE)
        list(APPEND peers --state ${ARG_STATE})
        set(ARG_NAMESPACE_WIDE ON)
    endif()
    add_test(NAME ${name}
             COMMAND /usr/bin/python3 ${LUMOX_NET_PEER_WRAPPER}
                     --work ${CMAKE_CURRENT_BINARY_DIR}/net-work/${name} ${peers}
                     -- ${LUMOX_EMULATOR} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS "unit;net" SKIP_RETURN_CODE 77
                         FIXTURES_REQUIRED lumox_net)
    if(ARG_NAMESPACE_WIDE)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK lumox_net_namespace)
    endif()
endfunction()
