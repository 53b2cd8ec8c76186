// A blocking Winsock TCP connection on the calling thread, with send and receive time-outs: the
// link the mail dialogues run over. Winsock is started by the program that embeds the engine.
#pragma once

#include "hostlib/mail/mail_link.h"

#include <cstdint>
#include <string>

struct sockaddr_in;

namespace lumox::mail {

// Send and receive time-out of every new connection: 60000 ms; tests shorten it.
std::uint32_t MailTimeoutMs();
void SetMailTimeoutMs(std::uint32_t ms);

class WinsockLink : public MailLink {
public:
    WinsockLink() = default;
    ~WinsockLink() override;
    WinsockLink(const WinsockLink&) = delete;
    WinsockLink& operator=(const WinsockLink&) = delete;

    // Resolves the server (a dotted address or a host name) and connects within the time-out;
    // false with lastError() set.
    bool connect(const std::string& server, unsigned short port);
    void close();

    bool sendAll(std::string_view bytes) override;
    std::optional<std::size_t> receive(char* buffer, std::size_t capacity) override;
    std::string lastError() const override { return error_; }

private:
    void noteError(int code);
    bool connectWithin(std::uintptr_t socket, const ::sockaddr_in& address, std::uint32_t ms);

    std::uintptr_t socket_ = ~std::uintptr_t(0);
    std::string error_;
};

// The local host name for EHLO (gethostname), else the dotted address of "localhost".
std::string LocalHostName();

} // namespace lumox::mail
