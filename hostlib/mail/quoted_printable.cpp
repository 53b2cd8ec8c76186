#include "hostlib/mail/quoted_printable.h"

namespace lumox::mail {
namespace {

constexpr std::size_t kLineLimit = 73;
constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool NeedsEscape(unsigned char c) { return (c < 32 && c != '\t') || c == '=' || c > 126; }

} // namespace

std::string EncodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 8);
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // White space at a line end would be stripped in transit: a soft break keeps it.
            if (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) out += "=\r\n";
            out += "\r\n";
            lineLength = 0;
            ++i;
            continue;
        }
        const std::size_t width = NeedsEscape(c) ? 3 : 1;
        if (lineLength + width > kLineLimit) {
            out += "=\r\n";
            lineLength = 0;
        }
        if (width == 3) {
            out += '=';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
        lineLength += width;
    }
    if (!text.empty()) out += "=\r\n";
    return out;
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '=') {
            out += c;
            ++i;
            continue;
        }
        if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 3;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        if (j + 1 < text.size() && text[j] == '\r' && text[j + 1] == '\n') {
            i = j + 2;
        } else if (j < text.size() && text[j] == '\n') {
            i = j + 1;
        } else if (j == text.size()) {
            i = j;  // a soft break at the very end
        } else {
            out += '=';
            ++i;
        }
    }
    return out;
}

} // namespace lumox::mail
