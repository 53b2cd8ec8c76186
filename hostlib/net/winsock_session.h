// Winsock for the life of the object (WSAStartup 1.1, as the player starts it): the program that
// embeds the engine starts it before Socket scripts run.
#pragma once

namespace lumox {

class WinsockSession {
public:
    WinsockSession();
    ~WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

    bool started() const { return started_; }

private:
    bool started_;
};

} // namespace lumox
