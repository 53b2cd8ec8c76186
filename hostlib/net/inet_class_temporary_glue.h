// TEMPORARY GLUE: a minimal Inet class (the onGetUrl handler and the HTTP members) until the
// full class, with ping, mxfind, getDNS and getIPConfig, takes its place. That class then uses
// inet_http_members.h and this file pair goes.
#pragma once

namespace lumox {

struct Engine;

void RegisterInetClass(Engine& engine);

} // namespace lumox
