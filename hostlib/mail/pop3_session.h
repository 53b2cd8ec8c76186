// A POP3 session over a connected link: the greeting and login, then one method per command.
// A reply that is not "+OK" is reported as code 1, a command sent as code 2 (PASS masked), a
// failure as code 0, progress of RETR and TOP as code 3 (the bytes stored so far).
#pragma once

#include "hostlib/mail/mail_link.h"
#include "hostlib/mail/mail_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumox::mail {

// A status line (single-line reply) longer than this fails; one longer than 512 bytes is
// still read to its line end, so the next command is not out of step.
inline constexpr std::size_t kMaxPop3Line = 64 * 1024;
// LIST and UIDL listings past this fail.
inline constexpr std::size_t kMaxPop3Listing = 4 * 1024 * 1024;

class Pop3Session {
public:
    Pop3Session(MailLink& link, const MailReport& report) : link_(link), reader_(link), report_(report) {}

    // Reads the greeting; with both a username and a password, USER and PASS. False when the
    // greeting or a login reply is not "+OK", or either credential holds CR, LF or NUL (it
    // would add commands to the session).
    bool open(std::string_view username, std::string_view password);

    // A single-line command: its "+OK" line (line end removed), none otherwise.
    std::optional<std::string> simple(std::string_view command);
    // A multi-line command: the unstuffed data after the "+OK" line, none otherwise. `limit`
    // bounds the data; `progress` reports the bytes stored after each read.
    std::optional<std::string> multiLine(std::string_view command, std::size_t limit, bool progress);

    // A handler asked to stop, or the object went away.
    bool stopped() const { return stopped_; }
    // The link failed or a reply broke its bound: the session is out of step.
    bool broken() const { return broken_; }

private:
    bool sendLine(std::string_view line, std::string_view shown);
    std::optional<std::string> statusLine();
    bool fail(std::string_view text);

    MailLink& link_;
    LineReader reader_;
    const MailReport& report_;
    bool stopped_ = false;
    bool broken_ = false;
};

// The lines "n value" of a LIST or UIDL listing, as (n, value); lines that do not parse are
// left out.
std::vector<std::pair<std::int64_t, std::string>> ParseListing(std::string_view listing);

// The decimal number of a text, or none (a sign, a space or any other character).
std::optional<std::int64_t> ParseCount(std::string_view text);

} // namespace lumox::mail
