// Inet.ping(host, count) and Inet.isInetConnected([host]).
#pragma once

namespace lumox {

struct MethodCall;

void InetPing(MethodCall& c);
void InetIsConnected(MethodCall& c);

} // namespace lumox
