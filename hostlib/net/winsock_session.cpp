#include "hostlib/net/winsock_session.h"

#include <winsock2.h>

namespace lumox {

WinsockSession::WinsockSession() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

WinsockSession::~WinsockSession() {
    if (started_) WSACleanup();
}

} // namespace lumox
