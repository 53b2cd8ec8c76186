#include "hostlib/mail/mail_addresses.h"

namespace lumox::mail {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

} // namespace

std::string BareAddress(std::string_view entry) {
    const std::size_t open = entry.find('<');
    if (open != std::string_view::npos) entry = entry.substr(open + 1);
    return std::string(Trimmed(entry.substr(0, entry.find('>'))));
}

std::vector<std::string> EnvelopeAddresses(std::string_view list) {
    std::vector<std::string> addresses;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find_first_of(",;", start), list.size());
        std::string address = BareAddress(list.substr(start, end - start));
        if (!address.empty()) addresses.push_back(std::move(address));
        start = end + 1;
    }
    return addresses;
}

bool IsSafeEnvelopeAddress(std::string_view address) {
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return false;
    }
    return true;
}

} // namespace lumox::mail
