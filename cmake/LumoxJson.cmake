# nlohmann/json headers for every tree as one target, lumox::json.
include_guard(GLOBAL)
include(LumoxSystemHeaders)

set(LUMOX_JSON_HEADERS /usr/include/nlohmann CACHE PATH "The folder nlohmann/ of the JSON headers")
lumox_system_headers(TARGET lumox::json FOLDER ${LUMOX_JSON_HEADERS} PROBE json.hpp
                     PACKAGE nlohmann-json3-dev)
