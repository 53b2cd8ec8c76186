#include "hostlib/mail/smtp_dialogue.h"

#include "hostlib/crypto/base64.h"
#include "hostlib/crypto/hmac_md5.h"
#include "hostlib/mail/mail_addresses.h"
#include "hostlib/mail/secret_mask.h"
#include "hostlib/mail/smtp_data.h"
#include "hostlib/mail/smtp_reply.h"

#include <vector>

namespace lumox::mail {
namespace {

// Message lines are collected into writes of about this size; each line is still reported.
constexpr std::size_t kDataWrite = 64 * 1024;

std::string Base64Of(std::string_view text) { return crypto::base64Encode(crypto::asBytes(text)); }

// The text of a reply after its code and separator, without the line end.
std::string_view ReplyText(std::string_view reply) {
    reply = reply.size() > 4 ? reply.substr(4) : std::string_view();
    return reply.substr(0, reply.find_first_of("\r\n"));
}

} // namespace

bool SmtpDialogue::fail(std::string_view text) {
    if (!stopped_ && !report_(kReportFailure, text)) stopped_ = true;
    return false;
}

std::optional<std::string> SmtpDialogue::readReply() {
    std::string reply;
    for (;;) {
        std::optional<std::string> line = reader_.line(kMaxSmtpReply + 1 - reply.size());
        if (!line) {
            fail(reader_.failure());
            return std::nullopt;
        }
        reply += *line;
        if (IsFinalReplyLine(*line)) break;
    }
    if (!report_(kReportReply, reply)) {
        stopped_ = true;
        return std::nullopt;
    }
    return reply;
}

std::optional<std::string> SmtpDialogue::command(std::string_view text) {
    if (!text.empty() && !sendLine(text, text)) return std::nullopt;
    return readReply();
}

bool SmtpDialogue::sendLine(std::string_view line, std::string_view shown) {
    if (!link_.sendAll(line)) return fail(link_.lastError());
    if (!report_(kReportCommand, shown)) {
        stopped_ = true;
        return false;
    }
    return true;
}

std::optional<int> SmtpDialogue::exchange(std::string_view line, std::string_view shown, std::string* reply) {
    if (!sendLine(line, shown)) return std::nullopt;
    std::optional<std::string> text = readReply();
    if (!text) return std::nullopt;
    const int code = ReplyCode(*text);
    if (reply != nullptr) *reply = std::move(*text);
    return code;
}

bool SmtpDialogue::commandFits(std::string_view line, std::string_view shown, int replyClass, std::string* reply) {
    const std::optional<int> code = exchange(line, shown, reply);
    return code && ReplyFits(*code, replyClass);
}

bool SmtpDialogue::authenticate(const SmtpLogin& login, std::string_view ehloReply) {
    const AuthMechanisms offered = OfferedMechanisms(ehloReply);
    if (login.username.empty() || login.password.empty() || !offered.any()) return true;
    if (offered.cramMd5) {
        std::string challenge;
        if (!commandFits("AUTH CRAM-MD5\r\n", "AUTH CRAM-MD5\r\n", 300, &challenge)) return false;
        const auto decoded = crypto::base64Decode(ReplyText(challenge));
        if (!decoded) return fail("the server's CRAM-MD5 challenge is not Base64");
        const std::string digest =
            crypto::toHex(crypto::hmacMd5(crypto::asBytes(login.password), *decoded));
        const std::string response = Base64Of(login.username + " " + digest) + "\r\n";
        return commandFits(response, MaskedLine(response, kShowNothing), 200);
    }
    if (offered.login) {
        const std::string user = Base64Of(login.username) + "\r\n";
        const std::string password = Base64Of(login.password) + "\r\n";
        return commandFits("AUTH LOGIN\r\n", "AUTH LOGIN\r\n", 300) && commandFits(user, user, 300) &&
               commandFits(password, MaskedLine(password, kShowNothing), 200);
    }
    const std::string credentials = std::string(1, '\0') + login.username + '\0' + login.password;
    const std::string line = "AUTH PLAIN " + Base64Of(credentials) + "\r\n";
    return commandFits(line, MaskedLine(line, kShowAuthPlain), 200);
}

bool SmtpDialogue::sendData(std::string_view message) {
    std::string pending;
    pending.reserve(kDataWrite + 1024);
    const bool whole = ForEachDataLine(message, [&](std::string_view line) {
        pending.append(line);
        if (pending.size() >= kDataWrite) {
            if (!link_.sendAll(pending)) return fail(link_.lastError());
            pending.clear();
        }
        if (!report_(kReportProgress, std::to_string(line.size()))) {
            stopped_ = true;
            return false;
        }
        return true;
    });
    if (!whole) return false;
    if (!pending.empty() && !link_.sendAll(pending)) return fail(link_.lastError());
    return true;
}

bool SmtpDialogue::send(std::string_view hostName, const SmtpLogin& login, const SmtpEnvelope& envelope,
                        std::string_view message) {
    const std::string from = BareAddress(envelope.from);
    std::vector<std::string> recipients;
    for (const std::string* list : {&envelope.to, &envelope.cc, &envelope.bcc}) {
        for (std::string& address : EnvelopeAddresses(*list)) recipients.push_back(std::move(address));
    }
    for (const std::string& address : recipients) {
        if (!IsSafeEnvelopeAddress(address)) return fail("a recipient address holds a control character");
    }
    if (!IsSafeEnvelopeAddress(from)) return fail("the from address holds a control character");
    if (recipients.empty()) return fail("the message has no recipient address");

    if (!readReply()) return false;
    const std::string name(hostName);
    std::string ehloReply;
    const std::optional<int> ehlo = exchange("EHLO " + name + "\r\n", "EHLO " + name + "\r\n", &ehloReply);
    if (!ehlo) return false;
    if (ReplyFits(*ehlo, 200)) {
        if (!authenticate(login, ehloReply)) return false;
    } else if (stopped_ || !commandFits("HELO " + name + "\r\n", "HELO " + name + "\r\n", 200)) {
        return false;
    }
    const std::string mailFrom = "MAIL FROM:<" + from + ">\r\n";
    if (!commandFits(mailFrom, mailFrom, 200)) return false;
    for (const std::string& address : recipients) {
        const std::string rcpt = "RCPT TO:<" + address + ">\r\n";
        if (!exchange(rcpt, rcpt)) return false;  // a refusal goes on; a broken link does not
    }
    if (!commandFits("DATA\r\n", "DATA\r\n", 300)) return false;
    if (!sendData(message)) return false;
    if (!commandFits(".\r\n", ".\r\n", 200)) return false;
    // The message is taken: QUIT's reply, or its absence, changes nothing.
    if (sendLine("QUIT\r\n", "QUIT\r\n") && !stopped_) {
        if (auto line = reader_.line(kMaxSmtpReply)) report_(kReportReply, *line);
    }
    return true;
}

} // namespace lumox::mail
