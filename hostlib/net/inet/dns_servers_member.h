// Inet.getDNS(): the configured DNS servers as dotted texts, from the registry's NameServer
// values, else from the IP helper's network parameters; [] when neither names one.
#pragma once

namespace lumox {

struct MethodCall;

void InetGetDns(MethodCall& c);

} // namespace lumox
