// TEMPORARY GLUE: a minimal Inet class (the onGetUrl handler, the HTTP members and openFtp, with
// the FTP session class bound beside it) until the full class, with ping, mxfind, getDNS and
// getIPConfig, takes its place. That class then uses inet_http_members.h and openFtp, binds the
// FTP session class in its registration, and this file pair goes.
#pragma once

namespace lumox {

struct Engine;

void RegisterInetClass(Engine& engine);

} // namespace lumox
