#include "hostlib/mail/encoded_words.h"
#include "hostlib/mail/header_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace lumox::mail {
namespace {

TEST(EncodedWords, DecodeTable) {
    const struct {
        const char* value;
        const char* decoded;
    } cases[] = {
        {"plain", "plain"},
        {"=?iso-8859-1?Q?caf=E9_au_lait?=", "caf\xe9 au lait"},
        {"=?utf-8?b?w6k=?=", "\xc3\xa9"},
        {"Re: =?iso-8859-1?B?SGVsbG8=?= there", "Re: Hello there"},
        // White space between adjacent encoded words goes; elsewhere it stays.
        {"=?x?Q?a?= =?x?Q?b?=  =?x?B?Yw==?=", "abc"},
        {"=?x?Q?a?= b =?x?Q?c?=", "a b c"},
        // Malformed words are kept as they are.
        {"=?x?Z?abc?=", "=?x?Z?abc?="},
        {"=?x?B?!!!?=", "=?x?B?!!!?="},
        {"=?unterminated?Q?abc", "=?unterminated?Q?abc"},
        {"=??Q?a?=", "=??Q?a?="},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeEncodedWords(c.value), c.decoded) << c.value;
}

// A subject header line, unfolded as the parser reads it.
std::string ReadBack(const std::string& subject) {
    const std::string block = "Subject: " + EncodeSubject(subject, "iso-8859-1") + "\r\nX: y\r\n";
    return DecodeEncodedWords(FindHeader(block, "Subject").value_or("?"));
}

TEST(EncodedWords, SubjectsSplitIntoShortWordsAndReadBack) {
    std::string latin;
    for (int i = 0; i < 120; ++i) latin += char(0xC0 + i % 64);
    for (const std::string& subject : {std::string("Hi"), std::string(42, 'x'), std::string(43, 'y'),
                                       std::string(200, 'z'), latin, std::string("  spaced  out  ")}) {
        const std::string encoded = EncodeSubject(subject, "iso-8859-1");
        std::size_t start = 0;
        int words = 0;
        while (start <= encoded.size()) {
            std::size_t end = encoded.find("\r\n ", start);
            if (end == std::string::npos) end = encoded.size();
            EXPECT_LE(end - start, 75u) << subject;
            EXPECT_EQ(encoded.substr(start, 15), "=?iso-8859-1?B?");
            ++words;
            start = end + 3;
        }
        EXPECT_EQ(words, int((subject.size() + 41) / 42)) << subject;
        EXPECT_EQ(ReadBack(subject), subject);
    }
    EXPECT_EQ(EncodeSubject("", "iso-8859-1"), "");
}

// Two-byte characters of a code page such as 932 stay whole: every word decodes to complete
// pairs, and the words together give the subject back.
TEST(EncodedWords, SubjectWordsNeverSplitATwoByteCharacter) {
    const auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0x9F; };
    for (const std::size_t single : {0u, 1u, 2u}) {
        std::string subject(single, 'a');
        for (int i = 0; i < 60; ++i) subject += "\x82\xa0";
        const std::string encoded = EncodeSubject(subject, "iso-2022-jp", lead);
        std::string joined;
        std::size_t start = 0;
        while (start < encoded.size()) {
            std::size_t end = encoded.find("\r\n ", start);
            if (end == std::string::npos) end = encoded.size();
            const std::string word = DecodeEncodedWords(encoded.substr(start, end - start));
            EXPECT_LE(end - start, 75u);
            std::size_t i = 0;
            while (i < word.size()) i += lead(static_cast<unsigned char>(word[i])) ? 2 : 1;
            EXPECT_EQ(i, word.size()) << "a word ends inside a character";
            joined += word;
            start = end + 3;
        }
        EXPECT_EQ(joined, subject);
    }
}

} // namespace
} // namespace lumox::mail
