/*
 * Runs the lexer over short texts and compares tokens, line numbers and messages with what is
 * expected. Lex reads a text to its end or to the first error and turns each token into a short
 * word, so that a whole source can be checked as one string. Regular expressions take a separate
 * path: the test first reads the '/' as a token and then asks the lexer to scan the literal from
 * there. Lexers, sources and diagnostics are made anew for each text, and only the keyword table
 * is shared.
 */
#include "engine/compiler/lexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lumox::compiler {
namespace {

// Renders a token compactly: id:name, 3 (integer), n:0.5 (number), s:"text", keywords and
// operators as written, other single characters as written, bytes of 128 and above as #kind.
std::string Render(const Token& token) {
    switch (token.kind) {
    case tok::End: return "$";
    case tok::Integer: return std::to_string(token.integer);
    case tok::Number: {
        char text[40];
        // Seventeen significant digits tell any two doubles apart, at the price of texts such as
        // 0.20000000000000001 for 0.2.
        std::snprintf(text, sizeof text, "n:%.17g", token.number);
        return text;
    }
    case tok::String: {
        std::string out = "s:\"";
        // The unsigned type matters: as a negative char, the byte 0xE9 would be widened by the
        // formatting below and no longer print as two digits.
        for (unsigned char c : token.text) {
            if (c < 0x20 || c >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '"';
        return out;
    }
    case tok::Identifier: return "id:" + token.text;
    default:
        // Bytes of 128 and above arrive as negative kinds, the value of the byte as a signed char:
        // 0xE9 is 233 - 256 = -23. That keeps them clear of the named kinds, which start at 128.
        if (token.kind < 0) {
            std::string out = "#";
            out += std::to_string(token.kind);
            return out;
        }
        return TokenKindName(token.kind);
    }
}

void AppendWord(std::string& words, const std::string& word) {
    if (!words.empty()) {
        words += ' ';
    }
    words += word;
}

struct Lexed {
    std::string tokens; // rendered, separated by spaces, ending in "$" unless an error stopped it
    std::string lines;  // the line of every token, separated by spaces
    std::string messages;
};

// Collects tokens up to and including the end token. An error leaves the loop as a CompileError;
// its text is already in the diagnostics by then, so the messages are read after the catch in both
// cases.
Lexed Lex(std::string_view text, bool strictStrings = false) {
    static const KeywordTable keywords;
    CharSource source(text, "string");
    Diagnostics diagnostics;
    Lexer lexer(source, diagnostics, keywords, strictStrings);
    Lexed result;
    try {
        for (;;) {
            const Token token = lexer.NextToken();
            AppendWord(result.tokens, Render(token));
            AppendWord(result.lines, std::to_string(token.line));
            if (token.kind == tok::End) {
                break;
            }
        }
    } catch (const CompileError&) {
        result.tokens += " !";
    }
    result.messages = diagnostics.messages();
    return result;
}

struct TokenCase {
    std::string source;
    std::string tokens;
};

// Input ends at a NUL, so those sources are built with an explicit length. An octal number stops
// at the first digit that is not octal: 019 gives 1 and 9. Hexadecimal digits beyond 64 bits push
// the upper ones out, so 0x10000000000000001 is 1 and sixteen F are -1. A decimal number too large
// for a signed 64-bit integer becomes a double instead.
TEST(Lexer, TokensOfSourceTexts) {
    const TokenCase cases[] = {
        // End of input, white space and comments.
        {"", "$"},
        {" \t\v\r\f\n", "$"},
        {"/* only */ // comments\n#! and this", "$"},
        {std::string("\0a", 2), "$"},
        {std::string("a\0b", 3), "id:a $"},
        {"a/*x*/b", "id:a id:b $"},
        {"a /* never closed\n b", "id:a $"},
        {"a /* ** */ b", "id:a id:b $"},
        {"x #! rest of line\ny", "id:x id:y $"},
        {"# #x", "# # id:x $"},
        // Identifiers and keywords.
        {"$a _b c9 instanceof arguments", "id:$a id:_b id:c9 id:instanceof id:arguments $"},
        {"undefined struct dllimport as class Class", "undefined struct dllimport as class id:Class $"},
        {"\xE9t\xE9", "#-23 id:t #-23 $"},
        // Numbers.
        {"0x1F 0X1f 017 019 09 0 0x", "31 31 15 1 9 0 9 0 0 $"},
        {"0xFFFFFFFFFFFFFFFF 0x10000000000000001", "-1 1 $"},
        {"0.5 .5 5. 5e3 5E+3 5e-1 1.5e2", "n:0.5 n:0.5 n:5 n:5000 n:5000 n:0.5 n:150 $"},
        {"9223372036854775807 9223372036854775808", "9223372036854775807 n:9.2233720368547758e+18 $"},
        {"1e999 1e-999", "n:inf n:0 $"},
        {"3in 0.5.5", "3 in n:0.5 n:0.5 $"},
        {"a.b 1..2", "id:a . id:b n:1 n:0.20000000000000001 $"},
        // Strings and escapes.
        {"\"a\\tb\" '\\x41' \"\\u0041\" \"\\u4E2D\"", "s:\"a\\x09b\" s:\"A\" s:\"A\" s:\"-\" $"},
        {"\"\\101\" \"\\0\" \"\\08\" \"\\0101\" \"\\1234\" \"\\777\"",
         "s:\"A\" s:\"\\x00\" s:\"\\x008\" s:\"A\" s:\"S4\" s:\"\\xFF\" $"},
        {"'\\n\\t\\v\\b\\r\\f\\a\\\\\\?\\'\\\"'", "s:\"\\x0A\\x09\\x0B\\x08\\x0D\\x0C\\x07\\?'\"\" $"},
        {"\"it's\" 'say \"hi\"' \"\"", "s:\"it's\" s:\"say \"hi\"\" s:\"\" $"},
        {"\"a\\\nb\" \"c\nd\"", "s:\"ab\" s:\"c\\x0Ad\" $"},
        // Character literals.
        {"#'a' #'\\n' #'A' #'\xE9' #'''", "97 10 65 -23 39 $"},
        // Operators, longest match first.
        {"a===b a!==b x>>>=2 x<<=1 a=>b",
         "id:a === id:b id:a !== id:b id:x >>>= 2 id:x <<= 1 id:a = > id:b $"},
        {"== != <= >= && || ++ -- *= /= %= += -= &= ^= |= << >> >>> >>=",
         "== != <= >= && || ++ -- *= /= %= += -= &= ^= |= << >> >>> >>= $"},
        {"( ) [ ] { } ; , . : ? ~ = < > ! + - * / % & | ^ @ ` \\",
         "( ) [ ] { } ; , . : ? ~ = < > ! + - * / % & | ^ @ ` \\ $"},
        {"a+++b a---b !!a", "id:a ++ + id:b id:a -- - id:b ! ! id:a $"},
    };
    for (const TokenCase& c : cases) {
        const Lexed lexed = Lex(c.source);
        EXPECT_EQ(lexed.tokens, c.tokens) << "source: " << c.source;
        // None of these sources may cause even a warning, so a case can not pass with the right
        // tokens and a stray message.
        EXPECT_EQ(lexed.messages, "") << "source: " << c.source;
    }
}

TEST(Lexer, TokenKindCodes) {
    struct KindCase {
        const char* source;
        int kind;
    };
    // A single character is its own kind, taken as a signed char. The byte 0x80 therefore gives
    // -128 and is not mistaken for 128, the end of input. The keyword kinds lie on both sides of
    // the operators, 133 to 167 and 192 to 195.
    const KindCase cases[] = {
        {"", 128}, {"1", 129}, {"1.5", 130}, {"'s'", 131}, {"x", 132},
        {"break", 133}, {"false", 167}, {"undefined", 192}, {"as", 195},
        {"==", 168}, {"!=", 169}, {"<=", 170}, {">=", 171}, {"&&", 172}, {"||", 173}, {"++", 174},
        {"--", 175}, {"*=", 176}, {"/=", 177}, {"%=", 178}, {"+=", 179}, {"-=", 180}, {"&=", 181},
        {"^=", 182}, {"|=", 183}, {"<<=", 184}, {"<<", 185}, {">>", 186}, {">>>", 187},
        {">>=", 188}, {">>>=", 189}, {"===", 190}, {"!==", 191},
        {"(", '('}, {"\x80", -128}, {"\xFF", -1},
    };
    const KeywordTable keywords;
    for (const KindCase& c : cases) {
        CharSource source(c.source, "string");
        Diagnostics diagnostics;
        Lexer lexer(source, diagnostics, keywords, false);
        EXPECT_EQ(lexer.NextToken().kind, c.kind) << "source: " << c.source;
    }
}

// Asking again after the end must be harmless, for a caller that looks ahead may do so more than
// once.
TEST(Lexer, EndOfInputRepeats) {
    EXPECT_EQ(Lex("x").tokens, "id:x $");
    const KeywordTable keywords;
    CharSource source("x", "string");
    Diagnostics diagnostics;
    Lexer lexer(source, diagnostics, keywords, false);
    lexer.NextToken();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lexer.NextToken().kind, tok::End);
    }
}

TEST(Lexer, LinesCountEveryLineFeed) {
    struct LineCase {
        std::string source;
        std::string lines;
    };
    // Lines count from 0, and a token carries the line it starts on. A string over two lines is
    // thus listed with its first line, and the token behind it with the next. "\r\n" counts once,
    // because only the line feed counts, and the last number is the line of the end token.
    const LineCase cases[] = {
        {"a\nb\r\nc", "0 1 2 2"},
        {"a /* 1\n2\n */ b // c\n d", "0 2 3 3"},
        {"\"x\\\ny\" a", "0 1 1"},        // a continued string counts its line feed
        {"\"x\ny\" a\n", "0 1 2"},         // so does a raw one
        {"\n\n#'\n' a", "2 3 3"},
        {"a\n\n", "0 2"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(Lex(c.source).lines, c.lines) << "source: " << c.source;
    }
}

struct MessageCase {
    std::string source;
    std::string messages;
    // Left out in most cases, where the strict option would make no difference to the expected
    // text.
    bool strictStrings = false;
};

TEST(Lexer, DiagnosticTexts) {
    const MessageCase cases[] = {
        {"5e", "error: line 0: invalid exponent part in a decimal literal\r\n"},
        {"\n1.5E+x", "error: line 1: invalid exponent part in a decimal literal\r\n"},
        {"x = \"abc", "error: line 0: unterminated string constant\r\n"},
        {"\n'abc\n\n", "error: line 1: unterminated string constant\r\n"},
        {"'\\", "error: line 0: unterminated string constant\r\n"},
        {"'\\x4", "error: line 0: unterminated string constant\r\n"},
        {"'\\u004", "error: line 0: unterminated string constant\r\n"},
        {"'\\x4g'", "error: line 0: illegal character '\\x4g'\r\n"},
        {"'\\xZ1'", "error: line 0: illegal character '\\xZ1'\r\n"},
        {"'\\u00g1'", "error: line 0: illegal unicode character '\\u00g1'\r\n"},
        {"#'ab'", "error: line 0: illegal character\r\n"},
        {"#'a", "error: line 0: illegal character\r\n"},
        {"#'", "error: line 0: unterminated character constant\r\n"},
        {"#'\\", "error: line 0: unterminated character constant\r\n"},
        {"#'\\x4", "error: line 0: unterminated character constant\r\n"},
        {"'\\q'", "warning: line 0: unknown escape sequence '\\q'\r\n"},
        {"'a\nb\nc' 'd\ne'", "warning: line 0: ECMAScript don't allow line terminators in string constants\r\n"
                             "warning: line 2: ECMAScript don't allow line terminators in string constants\r\n",
         true},
        {"'a\\\nb'", "", true}, // a continuation is not a line terminator in the literal
        {std::string("x = 'ab\0cd'", 11), "error: line 0: unterminated string constant\r\n"},
    };
    for (const MessageCase& c : cases) {
        EXPECT_EQ(Lex(c.source, c.strictStrings).messages, c.messages) << "source: " << c.source;
    }
    // An unknown escape stands for the character itself, and lexing goes on after the warning.
    EXPECT_EQ(Lex("'\\q'").tokens, "s:\"q\" $");
    EXPECT_EQ(Lex("'a\nb'").messages, ""); // the warning needs the strict option
}

// Lexes up to the '/' and then scans the literal as the parser does.
struct ScannedRegExp {
    RegExpLiteral literal;
    // The remaining tokens, each followed by a space, then the line on which the input ended. It
    // stays incomplete after an error.
    std::string rest;
    std::string messages;
};

ScannedRegExp ScanRegExpAfterSlash(std::string_view text) {
    const KeywordTable keywords;
    CharSource source(text, "string");
    Diagnostics diagnostics;
    Lexer lexer(source, diagnostics, keywords, false);
    ScannedRegExp result;
    try {
        EXPECT_EQ(lexer.NextToken().kind, '/');
        // This must come directly after the '/' token. Another NextToken would read the body as
        // ordinary tokens, since the lexer by itself does not tell a division from the start of a
        // literal.
        result.literal = lexer.ScanRegExp();
        for (Token token = lexer.NextToken(); token.kind != tok::End; token = lexer.NextToken()) {
            result.rest += Render(token);
            result.rest += ' ';
        }
        // The closing line number shows whether line feeds inside the literal were counted.
        result.rest += std::to_string(lexer.line());
    } catch (const CompileError&) {
    }
    result.messages = diagnostics.messages();
    return result;
}

TEST(Lexer, RegularExpressionBodiesAndFlags) {
    struct RegExpCase {
        std::string source;
        std::string body;
        int flags;
        std::string rest; // the tokens after the literal and the final line
    };
    // Control and numeric escapes are replaced by their characters, as \x41 by "A", but escapes
    // such as \d, \1, \cA and \/ keep their backslash in the body. An escaped backslash does not
    // protect the slash behind it, so that one ends the literal. A raw line feed stays in the body
    // and a continued one vanishes, yet both count as lines. Repeated flags are accepted, so ggmi
    // gives all three bits, 7, and scanning stops at the first other letter: the x of /a/gx
    // becomes an identifier.
    const RegExpCase cases[] = {
        {"/ab+c/gi", "ab+c", kRegExpGlobal | kRegExpIgnoreCase, "0"},
        {"/a\\/b/", "a\\/b", 0, "0"},
        {"/a\\\\/m", "a\\\\", kRegExpMultiline, "0"},
        {"/a/gx", "a", kRegExpGlobal, "id:x 0"},
        {"/a/ggmi;", "a", 7, "; 0"},
        {"/\\t\\n\\r\\f\\v/", "\t\n\r\f\v", 0, "0"},
        {"/\\cA\\d\\1/", "\\cA\\d\\1", 0, "0"},
        {"/\\x41\\u0042\\0101/", "ABA", 0, "0"},
        {"/a\nb\\\nc/ x", "a\nbc", 0, "id:x 2"},
    };
    for (const RegExpCase& c : cases) {
        const ScannedRegExp scanned = ScanRegExpAfterSlash(c.source);
        EXPECT_EQ(scanned.literal.body, c.body) << "source: " << c.source;
        EXPECT_EQ(scanned.literal.flags, c.flags) << "source: " << c.source;
        EXPECT_EQ(scanned.rest, c.rest) << "source: " << c.source;
        EXPECT_EQ(scanned.messages, "") << "source: " << c.source;
    }
}

TEST(Lexer, UnterminatedRegularExpressions) {
    const std::pair<std::string, std::string> cases[] = {
        {"/abc", "error: line 0: unterminated regular expression constant\r\n"},
        {"/a\nb", "error: line 0: unterminated regular expression constant\r\n"},
        {"/a\\", "error: line 0: unterminated regular expression constant\r\n"},
        {"/a\\c", "error: line 0: unterminated regular expression constant\r\n"},
        {"/a\\x4", "error: line 0: unterminated regular expression constant\r\n"},
        {"/a\\xqq/", "error: line 0: illegal character '\\xqq'\r\n"},
    };
    for (const auto& [source, messages] : cases) {
        EXPECT_EQ(ScanRegExpAfterSlash(source).messages, messages) << "source: " << source;
    }
}

} // namespace
} // namespace lumox::compiler
