#include "hostlib/mail/smtp_data.h"

#include "hostlib/mail/header_fields.h"

namespace lumox::mail {

bool ForEachDataLine(std::string_view message, const std::function<bool(std::string_view)>& emit) {
    bool inHeaders = true;
    bool skippingBcc = false;
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        const std::size_t end = std::min(message.find_first_of("\r\n", i), message.size());
        const std::string_view text = message.substr(i, end - i);
        i = end;
        if (i < message.size()) i += message.compare(i, 2, "\r\n") == 0 ? 2 : 1;

        if (inHeaders) {
            if (text.empty()) {
                inHeaders = false;
                skippingBcc = false;
            } else if (skippingBcc && (text.front() == ' ' || text.front() == '\t')) {
                continue;
            } else {
                skippingBcc = StartsWithIgnoringCase(text, "bcc:");
                if (skippingBcc) continue;
            }
        }
        out.clear();
        if (!text.empty() && text.front() == '.') out += '.';
        out.append(text);
        out += "\r\n";
        if (!emit(out)) return false;
    }
    return true;
}

} // namespace lumox::mail
