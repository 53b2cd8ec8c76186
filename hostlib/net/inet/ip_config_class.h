// The IPConfig class, made by Inet.getIPConfig(): a snapshot of the interface table with
// ifNum and the per-interface methods ifType, ifIP, ifIPMask, ifDefaultGateway, ifMac and ifDesc
// (an index out of range or not an integer gives null).
#pragma once

namespace lumox {

struct Engine;
struct MethodCall;

void RegisterIPConfigClass(Engine& engine);

// Inet.getIPConfig()
void InetGetIPConfig(MethodCall& c);

} // namespace lumox
