#include "hostlib/mail/smtp_reply.h"

#include "hostlib/mail/header_fields.h"

#include <algorithm>
#include <vector>

namespace lumox::mail {
namespace {

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

} // namespace

bool IsFinalReplyLine(std::string_view line) {
    line = WithoutLineEnd(line);
    return line.size() == 3 || (line.size() > 3 && line[3] == ' ');
}

int ReplyCode(std::string_view reply) {
    int code = 0;
    for (std::size_t i = 0; i < reply.size() && i < 9 && reply[i] >= '0' && reply[i] <= '9'; ++i)
        code = code * 10 + (reply[i] - '0');
    return code;
}

bool ReplyFits(int code, int replyClass) { return code >= replyClass && code < replyClass + 100; }

AuthMechanisms OfferedMechanisms(std::string_view reply) {
    AuthMechanisms offered;
    while (!reply.empty()) {
        const std::size_t lf = reply.find('\n');
        std::string_view line = WithoutLineEnd(reply.substr(0, lf));
        reply = lf == std::string_view::npos ? std::string_view() : reply.substr(lf + 1);
        if (line.size() < 9 || line.substr(0, 3) != "250" || (line[3] != ' ' && line[3] != '-') ||
            !EqualsIgnoringCase(line.substr(4, 4), "AUTH") || (line[8] != ' ' && line[8] != '='))
            continue;
        for (std::string_view name : Words(line.substr(9))) {
            if (EqualsIgnoringCase(name, "CRAM-MD5")) offered.cramMd5 = true;
            if (EqualsIgnoringCase(name, "LOGIN")) offered.login = true;
            if (EqualsIgnoringCase(name, "PLAIN")) offered.plain = true;
        }
    }
    return offered;
}

} // namespace lumox::mail
