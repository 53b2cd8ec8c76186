# Boost headers (header-only use) for every tree as one target, lumox::boost.
include_guard(GLOBAL)
include(LumoxSystemHeaders)

set(LUMOX_BOOST_HEADERS /usr/include/boost CACHE PATH "The folder boost/ of the Boost headers")
lumox_system_headers(TARGET lumox::boost FOLDER ${LUMOX_BOOST_HEADERS} PROBE version.hpp
                     PACKAGE libboost1.81-dev)
