// Inet.mxfind(domain, server): the MX records of the domain as the DNS server at port 53 gives
// them over TCP, [{name, pref}, ...] in answer order; [] on any failure.
#pragma once

namespace lumox {

struct MethodCall;

void InetMxFind(MethodCall& c);

} // namespace lumox
