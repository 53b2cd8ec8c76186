/*
 * Runs POP3 commands one at a time: send a line, report it, read the status line, then for
 * multi-line commands pass the following bytes through Pop3Body until its terminator. Two flags
 * outlive a call: `stopped_` when the report handler returns false, `broken_` when a failure is
 * raised. A plain refusal by the server sets neither by itself, so further commands can follow it.
 * `open` has to come first, because it reads the greeting that would otherwise be taken for a
 * command's reply.
 */
#include "hostlib/mail/pop3_session.h"

#include "hostlib/mail/pop3_body.h"
#include "hostlib/mail/secret_mask.h"

namespace lumox::mail {
namespace {

// The explicit length 3 is needed to include the NUL, where a plain literal would end.
bool HasLineBreakingByte(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

} // namespace

// Returns false so callers can return its result directly. A handler that has already stopped the
// session is not called again.
bool Pop3Session::fail(std::string_view text) {
    broken_ = true;
    if (!stopped_ && !report_(kReportFailure, text)) stopped_ = true;
    return false;
}

// `line` goes to the server and `shown` to the handler; they differ where a secret is masked.
bool Pop3Session::sendLine(std::string_view line, std::string_view shown) {
    if (!link_.sendAll(line)) return fail(link_.lastError());
    if (!report_(kReportCommand, shown)) {
        stopped_ = true;
        return false;
    }
    return true;
}

// The next status line, reported as code 1 unless it is "+OK"; none when it is not "+OK".
std::optional<std::string> Pop3Session::statusLine() {
    std::optional<std::string> line = reader_.line(kMaxPop3Line);
    if (!line) {
        fail(reader_.failure());
        return std::nullopt;
    }
    if (IsPositive(*line)) return WithoutLineEnd(std::move(*line));
    if (!report_(kReportReply, *line)) stopped_ = true;
    return std::nullopt;
}

bool Pop3Session::open(std::string_view username, std::string_view password) {
    // Tested before anything is read or sent, so a bad credential fails without any exchange.
    if (HasLineBreakingByte(username) || HasLineBreakingByte(password))
        return fail("the username or the password holds CR, LF or NUL");
    if (!statusLine()) return false;
    // With either credential missing, only the greeting is needed for success.
    if (username.empty() || password.empty()) return true;
    const std::string user = "USER " + std::string(username) + "\r\n";
    if (!simple(user)) return false;
    const std::string pass = "PASS " + std::string(password) + "\r\n";
    // Sent without `simple`, which would report the password in clear.
    if (!sendLine(pass, MaskedLine(pass, kShowPass))) return false;
    return statusLine().has_value();
}

// The command is sent exactly as given, so it must carry its own CR LF.
std::optional<std::string> Pop3Session::simple(std::string_view command) {
    if (stopped_ || !sendLine(command, command)) return std::nullopt;
    return statusLine();
}

std::optional<std::string> Pop3Session::multiLine(std::string_view command, std::size_t limit, bool progress) {
    if (!simple(command)) return std::nullopt;
    Pop3Body body;
    std::string data;
    for (;;) {
        const std::string_view piece = reader_.pending();
        // The first pass handles data that arrived together with the status line. Only the bytes
        // used are consumed, so anything after the terminator stays in the reader.
        reader_.consume(body.feed(piece, data));
        // Checked before `done`, so a reply whose last piece crosses the limit fails too.
        if (data.size() > limit) {
            fail("the server's reply is longer than " + std::to_string(limit) + " bytes");
            return std::nullopt;
        }
        if (progress && !piece.empty() && !report_(kReportProgress, std::to_string(data.size()))) {
            stopped_ = true;
            return std::nullopt;
        }
        if (body.done()) return data;
        // More is read only after the pending bytes are used up without a terminator; asking
        // earlier could wait for data the server has no reason to send.
        if (!reader_.fill()) {
            fail(reader_.failure());
            return std::nullopt;
        }
    }
}

std::optional<std::int64_t> ParseCount(std::string_view text) {
    // Eighteen digits always fit in 64 signed bits, so the multiplication below cannot overflow.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::pair<std::int64_t, std::string>> ParseListing(std::string_view listing) {
    std::vector<std::pair<std::int64_t, std::string>> entries;
    while (!listing.empty()) {
        const std::size_t lf = listing.find('\n');
        std::string line = WithoutLineEnd(std::string(listing.substr(0, lf)));
        listing = lf == std::string_view::npos ? std::string_view() : listing.substr(lf + 1);
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const auto number = ParseCount(std::string_view(line).substr(0, space));
        // Runs of spaces after the number are skipped; a line with nothing behind them gives an
        // empty value and is dropped below.
        const std::string value = line.substr(line.find_first_not_of(' ', space) == std::string::npos
                                                  ? line.size()
                                                  : line.find_first_not_of(' ', space));
        // Only the first word counts: "2 120 octets" gives (2, "120").
        const std::string word = value.substr(0, value.find(' '));
        // Message numbers start at 1, so an entry numbered 0 is left out.
        if (number && *number > 0 && !word.empty()) entries.emplace_back(*number, word);
    }
    return entries;
}

} // namespace lumox::mail
