#include "hostlib/mail/quoted_printable.h"

#include <gtest/gtest.h>

#include <string>

namespace lumox::mail {
namespace {

struct Vector {
    std::string plain;
    std::string encoded;
};

TEST(QuotedPrintable, EncodesByTheVectors) {
    const std::string a72(72, 'a');
    const std::string a73(73, 'a');
    const Vector vectors[] = {
        {"", ""},
        {"plain text", "plain text=\r\n"},
        {"a=b", "a=3Db=\r\n"},
        {"caf\xe9\x01\x7f~", "caf=E9=01=7F~=\r\n"},
        {"tab\there", "tab\there=\r\n"},
        {"one\r\ntwo", "one\r\ntwo=\r\n"},
        // White space before a break keeps its place through a soft break.
        {"space \r\nnext", "space =\r\n\r\nnext=\r\n"},
        {"tab\t\r\n", "tab\t=\r\n\r\n=\r\n"},
        // 73 characters fit a line; the 74th starts the next.
        {a73, a73 + "=\r\n"},
        {a73 + "b", a73 + "=\r\nb=\r\n"},
        // An escape is never split across lines.
        {a72 + "=", a72 + "=\r\n=3D=\r\n"},
        // A lone CR or LF is escaped.
        {"a\nb\rc", "a=0Ab=0Dc=\r\n"},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(EncodeQuotedPrintable(v.plain), v.encoded) << v.plain;
        EXPECT_EQ(DecodeQuotedPrintable(v.encoded), v.plain) << v.encoded;
    }
}

TEST(QuotedPrintable, EncodedLinesStayWithinTheLimit) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += char(i * 7 % 256 == '\r' ? 'x' : i * 7 % 256);
    const std::string encoded = EncodeQuotedPrintable(text);
    std::size_t start = 0;
    while (start < encoded.size()) {
        const std::size_t end = encoded.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 76u);
        start = end + 2;
    }
    EXPECT_EQ(DecodeQuotedPrintable(encoded), text);
}

TEST(QuotedPrintable, DecodesWhatOthersWrite) {
    const Vector vectors[] = {
        {"soft break", "soft =\r\nbreak"},
        {"lf soft break", "lf soft =\nbreak"},
        {"padded", "pad=  \r\nded"},
        {"lower \xe9", "lower =e9"},
        {"bad =G1 and ", "bad =G1 and ="},  // a final "=" is a soft break
        {"end=3", "end=3"},  // too short for an escape: kept
    };
    for (const Vector& v : vectors) EXPECT_EQ(DecodeQuotedPrintable(v.encoded), v.plain) << v.encoded;
}

} // namespace
} // namespace lumox::mail
