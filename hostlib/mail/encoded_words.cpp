#include "hostlib/mail/encoded_words.h"

#include "hostlib/crypto/base64.h"
#include "hostlib/mail/quoted_printable.h"

#include <optional>

namespace lumox::mail {
namespace {

constexpr std::size_t kWordLimit = 75;

struct EncodedWord {
    std::string bytes;
    std::size_t length = 0;  // characters of the word in the value
};

std::string DecodeQ(std::string_view text) {
    std::string underscores(text);
    for (char& c : underscores) {
        if (c == '_') c = ' ';
    }
    return DecodeQuotedPrintable(underscores);
}

// The encoded word that starts at `at`, when there is a well-formed one.
std::optional<EncodedWord> WordAt(std::string_view value, std::size_t at) {
    if (value.substr(at, 2) != "=?") return std::nullopt;
    const std::size_t charsetEnd = value.find('?', at + 2);
    if (charsetEnd == std::string_view::npos || charsetEnd == at + 2 || charsetEnd + 2 >= value.size() ||
        value[charsetEnd + 2] != '?') {
        return std::nullopt;
    }
    const char kind = value[charsetEnd + 1];
    const std::size_t textStart = charsetEnd + 3;
    const std::size_t textEnd = value.find("?=", textStart);
    if (textEnd == std::string_view::npos) return std::nullopt;
    const std::string_view text = value.substr(textStart, textEnd - textStart);
    EncodedWord word;
    word.length = textEnd + 2 - at;
    if (kind == 'Q' || kind == 'q') {
        word.bytes = DecodeQ(text);
    } else if (kind == 'B' || kind == 'b') {
        const auto bytes = crypto::base64Decode(text, crypto::Base64LineBreaks::SkipWhiteSpace);
        if (!bytes) return std::nullopt;
        word.bytes.assign(bytes->begin(), bytes->end());
    } else {
        return std::nullopt;
    }
    return word;
}

} // namespace

std::string DecodeEncodedWords(std::string_view value) {
    std::string out;
    std::string pendingSpace;  // white space after an encoded word, dropped when another follows
    bool afterWord = false;
    std::size_t i = 0;
    while (i < value.size()) {
        if (const auto word = WordAt(value, i)) {
            if (!afterWord) out += pendingSpace;
            pendingSpace.clear();
            out += word->bytes;
            afterWord = true;
            i += word->length;
            continue;
        }
        const char c = value[i++];
        if (afterWord && (c == ' ' || c == '\t')) {
            pendingSpace += c;
            continue;
        }
        out += pendingSpace;
        pendingSpace.clear();
        afterWord = false;
        out += c;
    }
    out += pendingSpace;
    return out;
}

std::string EncodeSubject(std::string_view subject, std::string_view charset, bool (*isLeadByte)(unsigned char)) {
    const std::size_t overhead = charset.size() + 7;  // "=?" charset "?B?" ... "?="
    const std::size_t groups = overhead < kWordLimit ? (kWordLimit - overhead) / 4 : 1;
    const std::size_t bytesPerWord = groups > 0 ? groups * 3 : 3;
    std::string out;
    std::size_t start = 0;
    while (start < subject.size()) {
        // Whole characters only: a lead byte never ends a word.
        std::size_t end = start;
        while (end < subject.size()) {
            const std::size_t width =
                isLeadByte(static_cast<unsigned char>(subject[end])) && end + 1 < subject.size() ? 2 : 1;
            if (end + width - start > bytesPerWord) break;
            end += width;
        }
        if (end == start) end = start + 1;
        if (!out.empty()) out += "\r\n ";
        const std::string_view chunk = subject.substr(start, end - start);
        out += "=?";
        out += charset;
        out += "?B?";
        out += crypto::base64Encode(crypto::asBytes(chunk));
        out += "?=";
        start = end;
    }
    return out;
}

} // namespace lumox::mail
