// The lexer: turns 8-bit script text into tokens, one per request. It keeps no token state;
// the parser holds the one token of look-ahead. A '/' always comes out as an operator token;
// the parser asks for ScanRegExp when it meets one where an operand is expected.
#pragma once

#include "engine/compiler/char_source.h"
#include "engine/compiler/diagnostics.h"
#include "engine/compiler/keyword_table.h"
#include "engine/compiler/token.h"

#include <string>

namespace lumox::compiler {

// Flag bits of a regular-expression literal.
inline constexpr int kRegExpGlobal = 1;
inline constexpr int kRegExpIgnoreCase = 2;
inline constexpr int kRegExpMultiline = 4;

struct RegExpLiteral {
    std::string body;
    int flags = 0;
};

class Lexer {
public:
    Lexer(CharSource& source, Diagnostics& diagnostics, const KeywordTable& keywords,
          bool strictStrings);

    Token NextToken();

    // Scans the body and flags of a regular-expression literal whose opening '/' was the last
    // token read.
    RegExpLiteral ScanRegExp();

    int line() const { return source_.line(); }

private:
    int Get() { return source_.Get(); }
    void PushBack(int c) { source_.PushBack(c); }
    int Peek() { return source_.Peek(); }
    // Consumes the next character when it is c.
    bool Accept(int c);
    // kindIfNext when the next character is c (consumed), else kindOtherwise.
    int Either(int c, int kindIfNext, int kindOtherwise);

    void SkipBlockComment();
    void SkipLineComment();
    int ScanOperator(int c);
    void ScanIdentifier(int first, Token& token);
    void ScanNumber(int first, Token& token);
    void ScanHexOrOctal(Token& token);
    void ScanDecimal(int first, Token& token);
    void ScanString(int quote, Token& token);
    void ScanCharacter(Token& token);
    // Decodes the escape after a backslash; `what` and `startLine` name the literal for
    // "unterminated %s constant".
    int ScanEscape(const char* what, int startLine);
    int ScanOctalEscape(int first);

    CharSource& source_;
    Diagnostics& diagnostics_;
    const KeywordTable& keywords_;
    bool strictStrings_;
};

} // namespace lumox::compiler
