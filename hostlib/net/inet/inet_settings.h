// Process-wide settings of the Inet members that scripts cannot reach: the host isInetConnected
// pings without an argument (the build's LUMOX_INET_CHECK_HOST), the time-outs, and whether ping
// takes the raw-socket path although ICMP.DLL is there. Tests change them to stay on loopback
// and to wait less; the player never does.
#pragma once

#include <string>

namespace lumox {

struct InetSettings {
    std::string defaultHost;          // isInetConnected()
    unsigned icmpTimeoutMs = 5000;    // IcmpSendEcho
    unsigned rawTimeoutMs = 1000;     // one echo on the raw socket
    unsigned dnsTimeoutMs = 10000;    // mxfind: connect, send, receive
    bool forceRawPing = false;
};

InetSettings& CurrentInetSettings();

} // namespace lumox
