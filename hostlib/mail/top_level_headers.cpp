#include "hostlib/mail/top_level_headers.h"

#include "hostlib/mail/encoded_words.h"
#include "hostlib/mail/header_fields.h"

namespace lumox::mail {

std::string_view CharsetFor(unsigned codePage) {
    switch (codePage) {
    case 932: return "iso-2022-jp";
    case 936: return "gb2312";
    case 949: return "iso-2022-kr";
    case 950: return "big5";
    case 1250: return "iso-8859-2";
    case 1251: return "iso-8859-5";
    default: return "iso-8859-1";
    }
}

std::string TopLevelHeaders(const HeaderFields& fields, std::string_view charset) {
    std::string out;
    const auto line = [&out](std::string_view name, std::string_view value) {
        out += name;
        out += ": ";
        out += OneLine(value);
        out += "\r\n";
    };
    line("From", fields.from.value_or(""));
    line("To", fields.to.value_or(""));
    if (fields.replyTo) line("Reply-To", *fields.replyTo);
    if (fields.cc) line("Cc", *fields.cc);
    if (fields.bcc) line("Bcc", *fields.bcc);
    out += "Subject: ";
    if (fields.subject) out += EncodeSubject(*fields.subject, charset);
    out += "\r\n";
    if (fields.date) line("Date", *fields.date);
    out += "MIME-Version: 1.0\r\n";
    out += "X-Mailer: Kavrel.Lumox\r\n";
    out += "X-Priority: " + std::to_string(fields.priority) + "\r\n";
    return out;
}

} // namespace lumox::mail
