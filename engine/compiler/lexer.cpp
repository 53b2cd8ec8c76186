/*
 * Reads script text character by character and cuts it into tokens. NextToken skips white space
 * and comments, then picks a scan method by the first character; that method consumes the rest of
 * the token and pushes back a character that turns out not to belong to it. The end of the text
 * reads as 0, which the scan loops test for or stop on. Line feeds are reported to the source with
 * CountLine as they are consumed, which keeps the line numbers in tokens and messages right.
 * Malformed literals leave through Diagnostics::Error, which throws, so no token is returned for
 * them.
 */
#include "engine/compiler/lexer.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace lumox::compiler {
namespace {

bool IsWhiteSpace(int c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\r' || c == '\f' || c == '\n';
}
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(int c) { return c >= '0' && c <= '7'; }
bool IsHexDigit(int c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The caller must have checked IsHexDigit: anything that is neither a digit nor a to f is computed
// as if it were A to F.
int HexValue(int c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}
bool IsIdentifierStart(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '_';
}
bool IsIdentifierPart(int c) { return IsIdentifierStart(c) || IsDigit(c); }

// Keep this list in step with the cases of ScanOperator; an operator missing here never gets there
// and comes out as a single character.
bool IsOperatorStart(int c) {
    switch (c) {
    case '=': case '!': case '<': case '>': case '&': case '|':
    case '+': case '-': case '*': case '/': case '%': case '^':
        return true;
    default:
        return false;
    }
}

// Single-character tokens carry the byte sign-extended, so bytes of 128 and above are negative.
int SingleCharacterKind(int c) { return static_cast<signed char>(c); }

// The C library's conversion, with the same result in every build: from_chars rounds
// correctly everywhere; only out-of-range texts (infinity, underflow) go to strtod.
double TextToDouble(const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched when out of range, so without this 1e400 would come
        // out as 0 instead of infinity.
        value = std::strtod(text.c_str(), nullptr);
    }
    return value;
}

} // namespace

// Keeps references to the source, diagnostics and keywords, so all three must outlive the lexer.
Lexer::Lexer(CharSource& source, Diagnostics& diagnostics, const KeywordTable& keywords,
             bool strictStrings)
    : source_(source), diagnostics_(diagnostics), keywords_(keywords),
      strictStrings_(strictStrings) {}

int Lexer::Either(int c, int kindIfNext, int kindOtherwise) {
    return Accept(c) ? kindIfNext : kindOtherwise;
}

bool Lexer::Accept(int c) {
    const int next = Get();
    // The test against 0 keeps the end of the text from being accepted as a character.
    if (next == c && c != 0) {
        return true;
    }
    PushBack(next);
    return false;
}

Token Lexer::NextToken() {
    Token token;
    for (;;) {
        const int c = Get();
        if (c == 0) {
            token.kind = tok::End;
            token.line = line();
            return token;
        }
        if (IsWhiteSpace(c)) {
            if (c == '\n') {
                source_.CountLine();
            }
            continue;
        }
        // Taken before the token is scanned, so a literal that spans lines carries the line it
        // starts on.
        token.line = line();
        // Comments must be tried before operators, since '/' also starts an operator. A failed
        // Accept pushes its character back, so the next test sees the same one.
        if (c == '/' && Accept('*')) {
            SkipBlockComment();
            continue;
        }
        if ((c == '/' && Accept('/')) || (c == '#' && Accept('!'))) {
            SkipLineComment();
            continue;
        }
        if (c == '"' || c == '\'') {
            ScanString(c, token);
        } else if (IsOperatorStart(c)) {
            token.kind = ScanOperator(c);
        } else if (IsIdentifierStart(c)) {
            ScanIdentifier(c, token);
        } else if (c == '#' && Accept('\'')) {
            // A '#' followed by neither '!' nor a quote falls through to the single-character
            // case.
            ScanCharacter(token);
        } else if (IsDigit(c) || (c == '.' && IsDigit(Peek()))) {
            // A '.' starts a number only before a digit: .5 is one literal, while in a.b the '.'
            // is a token of its own. Peek leaves the digit for ScanNumber.
            ScanNumber(c, token);
        } else {
            token.kind = SingleCharacterKind(c);
        }
        return token;
    }
}

void Lexer::SkipBlockComment() {
    for (;;) {
        const int c = Get();
        if (c == 0) {
            return; // an unclosed comment ends with the text
        }
        if (c == '\n') {
            source_.CountLine();
        } else if (c == '*' && Accept('/')) {
            return;
        }
    }
}

void Lexer::SkipLineComment() {
    int c;
    do {
        c = Get();
    } while (c != 0 && c != '\n');
    PushBack(c); // the line feed is then read as white space
}

// Takes the longest operator by trying one more character at a time. For >>>= the '>' is followed
// by two accepted '>' and then '=', giving UshrAssign; for >> followed by a space, both remaining
// tests push the space back and the result is Shr.
int Lexer::ScanOperator(int c) {
    switch (c) {
    case '=':
        if (Accept('=')) return Either('=', tok::StrictEq, tok::EqEq);
        return '=';
    case '!':
        if (Accept('=')) return Either('=', tok::StrictNotEq, tok::NotEq);
        return '!';
    case '<':
        if (Accept('=')) return tok::LessEq;
        if (Accept('<')) return Either('=', tok::ShlAssign, tok::Shl);
        return '<';
    case '>':
        if (Accept('=')) return tok::GreaterEq;
        if (Accept('>')) {
            if (Accept('>')) return Either('=', tok::UshrAssign, tok::Ushr);
            return Either('=', tok::ShrAssign, tok::Shr);
        }
        return '>';
    case '&':
        if (Accept('&')) return tok::AndAnd;
        return Either('=', tok::AndAssign, '&');
    case '|':
        if (Accept('|')) return tok::OrOr;
        return Either('=', tok::OrAssign, '|');
    case '+':
        if (Accept('+')) return tok::PlusPlus;
        return Either('=', tok::PlusAssign, '+');
    case '-':
        if (Accept('-')) return tok::MinusMinus;
        return Either('=', tok::MinusAssign, '-');
    case '*': return Either('=', tok::StarAssign, '*');
    case '/': return Either('=', tok::SlashAssign, '/');
    case '%': return Either('=', tok::PercentAssign, '%');
    case '^': return Either('=', tok::XorAssign, '^');
    default: return SingleCharacterKind(c);
    }
}

void Lexer::ScanIdentifier(int first, Token& token) {
    std::string text(1, static_cast<char>(first));
    int c = Get();
    while (IsIdentifierPart(c)) {
        text += static_cast<char>(c);
        c = Get();
    }
    PushBack(c);
    // The whole word is looked up, so "format" is not split after "for". A keyword token gets its
    // kind only; the text is stored for identifiers alone.
    if (const int keyword = keywords_.Find(text)) {
        token.kind = keyword;
        return;
    }
    token.kind = tok::Identifier;
    token.text = std::move(text);
}

// A leading 0 means hexadecimal or octal unless a fraction or exponent follows: 0.5 and 0e1 are
// decimal. A lone 0 takes the octal path, reads no digits and yields 0.
void Lexer::ScanNumber(int first, Token& token) {
    if (first == '0') {
        const int next = Peek();
        if (next != '.' && next != 'e' && next != 'E') {
            ScanHexOrOctal(token);
            return;
        }
    }
    ScanDecimal(first, token);
}

void Lexer::ScanHexOrOctal(Token& token) {
    // Computed in unsigned 64 bits: a literal that does not fit wraps silently.
    std::uint64_t value = 0;
    // The leading 0 is already consumed. For 0x1F the loop computes 1 * 16 + 15 = 31; for 010 it
    // computes 1 * 8 + 0 = 8.
    if (Accept('x') || Accept('X')) {
        int c = Get();
        while (IsHexDigit(c)) {
            value = value * 16 + static_cast<std::uint64_t>(HexValue(c));
            c = Get();
        }
        PushBack(c);
    } else {
        int c = Get();
        while (IsOctalDigit(c)) {
            value = value * 8 + static_cast<std::uint64_t>(c - '0');
            c = Get();
        }
        PushBack(c);
    }
    token.kind = tok::Integer;
    // Values of 2^63 and above turn negative here: 0xFFFFFFFFFFFFFFFF becomes -1.
    token.integer = static_cast<std::int64_t>(value);
}

// Collects the literal's text and tracks whether it is still a plain digit string. A '.' or an
// exponent makes it a floating-point number even when its value is whole, so 1e3 is a Number and
// 1000 an Integer.
void Lexer::ScanDecimal(int first, Token& token) {
    std::string text(1, static_cast<char>(first));
    bool integral = first != '.';
    int c = Get();
    if (integral) {
        while (IsDigit(c)) {
            text += static_cast<char>(c);
            c = Get();
        }
        if (c == '.') {
            integral = false;
            text += '.';
            c = Get();
        }
    }
    while (!integral && IsDigit(c)) { // the fraction
        text += static_cast<char>(c);
        c = Get();
    }
    if (c == 'e' || c == 'E') {
        integral = false;
        text += 'e';
        c = Get();
        if (c == '+' || c == '-') {
            text += static_cast<char>(c);
            c = Get();
        }
        // At least one exponent digit is required, so 1e and 1e+ are errors.
        if (!IsDigit(c)) {
            diagnostics_.Error(line(), "invalid exponent part in a decimal literal");
        }
        while (IsDigit(c)) {
            text += static_cast<char>(c);
            c = Get();
        }
    }
    PushBack(c);

    if (integral) {
        // An integer when below 2^63, else a number.
        std::uint64_t value = 0;
        bool fits = true;
        for (char digit : text) {
            const auto d = static_cast<std::uint64_t>(digit - '0');
            // Tests before multiplying, so value never overflows. With value 922337203685477580, a
            // next digit 7 gives the limit 922337203685477580 and fits; a digit 8 gives
            // 922337203685477579, so the literal becomes a Number.
            if (value > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - d) / 10) {
                fits = false;
                break;
            }
            value = value * 10 + d;
        }
        if (fits) {
            token.kind = tok::Integer;
            token.integer = static_cast<std::int64_t>(value);
            return;
        }
    }
    token.kind = tok::Number;
    token.number = TextToDouble(text);
}

void Lexer::ScanString(int quote, Token& token) {
    const int startLine = token.line;
    bool warnedLineFeed = false;
    std::string text;
    for (;;) {
        const int c = Get();
        if (c == 0) {
            // Reports the opening line, since the scan has by now run to the end of the text.
            diagnostics_.Error(startLine, "unterminated %s constant", "string");
        }
        if (c == quote) {
            break;
        }
        if (c == '\n') {
            // One warning per literal, at its first raw line feed. It comes before CountLine, so
            // it names the line that the line feed ends.
            if (strictStrings_ && !warnedLineFeed) {
                diagnostics_.Warning(line(), "ECMAScript don't allow line terminators in %s constants",
                                     "string");
                warnedLineFeed = true;
            }
            source_.CountLine();
            text += '\n';
        } else if (c == '\\') {
            // Backslash and line feed add nothing to the text. They must be caught here, as
            // ScanEscape would warn and return the line feed.
            if (Accept('\n')) { // a line continuation
                source_.CountLine();
                continue;
            }
            text += static_cast<char>(ScanEscape("string", startLine));
        } else {
            text += static_cast<char>(c);
        }
    }
    token.kind = tok::String;
    token.text = std::move(text);
}

// Yields the character's code as an integer: #'a' gives 97. Exactly one character or escape must
// stand before the closing quote.
void Lexer::ScanCharacter(Token& token) {
    const int startLine = token.line;
    int value = Get();
    if (value == 0) {
        diagnostics_.Error(startLine, "unterminated %s constant", "character");
    }
    if (value == '\\') {
        value = ScanEscape("character", startLine);
    } else if (value == '\n') {
        source_.CountLine();
    }
    if (!Accept('\'')) {
        diagnostics_.Error(line(), "illegal character");
    }
    token.kind = tok::Integer;
    // The low byte is sign-extended: #'\xFF' is decoded to 255 and stored as -1.
    token.integer = static_cast<signed char>(value);
}

// Starts after the backslash and returns the value of one character; callers narrow it to a char.
// Its own letter must still be unread.
int Lexer::ScanEscape(const char* what, int startLine) {
    const int e = Get();
    switch (e) {
    case 'n': return 10;
    case 't': return 9;
    case 'v': return 11;
    case 'b': return 8;
    case 'r': return 13;
    case 'f': return 12;
    case 'a': return 7;
    case '\\': case '?': case '\'': case '"': return e;
    case 'x': {
        int digits[2];
        for (int& digit : digits) {
            digit = Get();
            if (digit == 0) {
                diagnostics_.Error(startLine, "unterminated %s constant", what);
            }
        }
        // Both digits are read before either is checked, so the message can show the pair and the
        // end of the text counts as unterminated. \x41 gives 4 * 16 + 1 = 65.
        if (!IsHexDigit(digits[0]) || !IsHexDigit(digits[1])) {
            diagnostics_.Error(line(), "illegal character '%s%c%c'", "\\x", digits[0], digits[1]);
        }
        return HexValue(digits[0]) * 16 + HexValue(digits[1]);
    }
    case 'u': {
        int digits[4];
        for (int& digit : digits) {
            digit = Get();
            if (digit == 0) {
                diagnostics_.Error(startLine, "unterminated %s constant", what);
            }
        }
        for (int digit : digits) {
            if (!IsHexDigit(digit)) {
                diagnostics_.Error(line(), "illegal unicode character '%s%c%c%c%c'", "\\u", digits[0],
                                   digits[1], digits[2], digits[3]);
            }
        }
        // One byte per character: only the low byte of the code unit is kept.
        return HexValue(digits[2]) * 16 + HexValue(digits[3]);
    }
    case 0:
        // Error does not return, so control can't run on into the default case.
        diagnostics_.Error(startLine, "unterminated %s constant", what);
    default:
        if (IsOctalDigit(e)) {
            return ScanOctalEscape(e);
        }
        // Strings handle this line feed themselves, so it gets here from a character constant.
        if (e == '\n') {
            source_.CountLine();
        }
        diagnostics_.Warning(line(), "unknown escape sequence '%c%c'", '\\', e);
        // An unknown escape stands for its own character: \q gives q.
        return e;
    }
}

int Lexer::ScanOctalEscape(int first) {
    int value = first - '0';
    // A leading 0 does not use up one of the three digits: \101 gives 1, 8 + 0 = 8, 64 + 1 = 65,
    // and \0101 gives the same.
    const int more = first == '0' ? 3 : 2;
    for (int i = 0; i < more; ++i) {
        const int c = Get();
        if (!IsOctalDigit(c)) {
            PushBack(c);
            break;
        }
        value = value * 8 + (c - '0');
    }
    // Three digits can exceed a byte: \777 is 511 and is cut to 255.
    return value & 0xFF;
}

// Must run before another token is read, because it continues in the source right after the '/'.
// Some escapes are decoded here and the others are passed on with their backslash, so the body is
// not the literal's exact source text.
RegExpLiteral Lexer::ScanRegExp() {
    const int startLine = line();
    RegExpLiteral literal;
    std::string& body = literal.body;
    for (;;) {
        const int c = Get();
        if (c == 0) {
            diagnostics_.Error(startLine, "unterminated %s constant", "regular expression");
        }
        if (c == '/') {
            break;
        }
        if (c == '\n') {
            source_.CountLine();
            body += '\n';
            continue;
        }
        if (c != '\\') {
            body += static_cast<char>(c);
            continue;
        }
        const int e = Get();
        switch (e) {
        case 0:
            diagnostics_.Error(startLine, "unterminated %s constant", "regular expression");
        case '\n': source_.CountLine(); break; // a line continuation
        case 'f': body += '\f'; break;
        case 'n': body += '\n'; break;
        case 'r': body += '\r'; break;
        case 't': body += '\t'; break;
        case 'v': body += '\v'; break;
        case 'c': {
            const int x = Get();
            if (x == 0) {
                diagnostics_.Error(startLine, "unterminated %s constant", "regular expression");
            }
            if (x == '\n') {
                source_.CountLine();
            }
            // Control escapes stay undecoded, backslash included, with the character that follows
            // them.
            body += "\\c";
            body += static_cast<char>(x);
            break;
        }
        case 'u': case 'x': case '0':
            // ScanEscape reads the letter after the backslash itself, so it has to be put back
            // first.
            PushBack(e);
            body += static_cast<char>(ScanEscape("regular expression", startLine));
            break;
        default: // kept as written, for the regular-expression engine
            body += '\\';
            body += static_cast<char>(e);
            break;
        }
    }
    // Flags may come in any order and repeat, as they are OR-ed: gi gives 1 | 2 = 3. The first
    // other character ends them and is left for the next token.
    for (;;) {
        const int c = Get();
        if (c == 'g') {
            literal.flags |= kRegExpGlobal;
        } else if (c == 'i') {
            literal.flags |= kRegExpIgnoreCase;
        } else if (c == 'm') {
            literal.flags |= kRegExpMultiline;
        } else {
            PushBack(c);
            break;
        }
    }
    return literal;
}

} // namespace lumox::compiler
