// The SMTP transaction of a message, and the reply reading the manual channel shares, over a
// connected link. Every command is reported as code 2 (secrets masked), every reply as code 1,
// every failure as code 0.
#pragma once

#include "hostlib/mail/mail_link.h"
#include "hostlib/mail/mail_report.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumox::mail {

struct SmtpEnvelope {
    std::string from;             // the from field; its bare address is the reverse path
    std::string to, cc, bcc;      // address lists
};

struct SmtpLogin {
    std::string username, password;
};

class SmtpDialogue {
public:
    SmtpDialogue(MailLink& link, const MailReport& report) : link_(link), reader_(link), report_(report) {}

    // A whole reply, reported; none (after a code 0 report) when the link fails or the reply
    // grows past its bound.
    std::optional<std::string> readReply();
    // The manual channel: sends `text` as given (nothing when empty), reports it, and reads the
    // reply.
    std::optional<std::string> command(std::string_view text);

    // The transaction after the connection is made: greeting, EHLO (else HELO and no
    // authentication), authentication, MAIL FROM, RCPT TO for each recipient, DATA, the
    // message, the final dot and QUIT. True only when the server took the message.
    bool send(std::string_view hostName, const SmtpLogin& login, const SmtpEnvelope& envelope,
              std::string_view message);

private:
    // Sends a line and reports it as `shown`; false after a code 0 report.
    bool sendLine(std::string_view line, std::string_view shown);
    // Sends a command and reads its reply; the reply's code, or none on failure.
    std::optional<int> exchange(std::string_view line, std::string_view shown, std::string* reply = nullptr);
    bool commandFits(std::string_view line, std::string_view shown, int replyClass, std::string* reply = nullptr);
    bool authenticate(const SmtpLogin& login, std::string_view ehloReply);
    bool sendData(std::string_view message);
    bool fail(std::string_view text);

    MailLink& link_;
    LineReader reader_;
    const MailReport& report_;
    bool stopped_ = false;  // a report said to stop
};

} // namespace lumox::mail
