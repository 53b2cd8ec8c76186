// Reading SMTP replies: where a reply ends, its code, the "fits" rule, and the authentication
// mechanisms an EHLO reply offers.
#pragma once

#include <cstddef>
#include <string_view>

namespace lumox::mail {

// A reply that grows past this fails the command.
inline constexpr std::size_t kMaxSmtpReply = 64 * 1024;

// Whether `line` (with or without its line end) is the last line of a reply: a space in the
// fourth position, or nothing after the code ("250" CR LF).
bool IsFinalReplyLine(std::string_view line);

// The reply's leading decimal number; 0 when it has none.
int ReplyCode(std::string_view reply);

// A reply fits a class (200, 300, ...) when its code is at least the class and below the next.
bool ReplyFits(int code, int replyClass);

struct AuthMechanisms {
    bool cramMd5 = false;
    bool login = false;
    bool plain = false;
    bool any() const { return cramMd5 || login || plain; }
};

// The mechanisms of the reply's lines that begin with "250 AUTH" or "250-AUTH" (then a space or
// '='), the names compared without regard to case.
AuthMechanisms OfferedMechanisms(std::string_view ehloReply);

} // namespace lumox::mail
