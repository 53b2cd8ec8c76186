// The tokens of Lumox Script. A single-character token's kind is the character's byte value,
// sign-extended; every other kind has a code of its own below.
#pragma once

#include <cstdint>
#include <string>

namespace lumox::compiler {

namespace tok {
enum Kind : int {
    End = 128,
    Integer = 129, // also the character literal #'c'
    Number = 130,
    String = 131,
    Identifier = 132,

    // Keywords.
    Break = 133,
    Continue,
    Delete,
    Else,
    For,
    Function,
    If,
    In,
    New,
    Return,
    This,
    Typeof,
    Var,
    Void,
    While,
    With,
    Case,
    Catch,
    Class,
    Const,
    Debugger,
    Default,
    Do,
    Enum,
    Export,
    Extends,
    Finally,
    Import,
    Super,
    Switch,
    Throw,
    Try,
    Null,
    True,
    False = 167,

    // Multi-character operators.
    EqEq = 168,   // ==
    NotEq,        // !=
    LessEq,       // <=
    GreaterEq,    // >=
    AndAnd,       // &&
    OrOr,         // ||
    PlusPlus,     // ++
    MinusMinus,   // --
    StarAssign,   // *=
    SlashAssign,  // /=
    PercentAssign, // %=
    PlusAssign,   // +=
    MinusAssign,  // -=
    AndAssign,    // &=
    XorAssign,    // ^=
    OrAssign,     // |=
    ShlAssign,    // <<=
    Shl,          // <<
    Shr,          // >>
    Ushr,         // >>>
    ShrAssign,    // >>=
    UshrAssign,   // >>>=
    StrictEq,     // ===
    StrictNotEq = 191, // !==

    // Keywords added after the operators.
    Undefined = 192,
    Struct,
    DllImport,
    As = 195,
};
} // namespace tok

struct Token {
    int kind = tok::End;
    int line = 0;
    std::int64_t integer = 0; // Integer
    double number = 0;        // Number
    std::string text;         // String, Identifier
};

// The text of a token kind for messages and dumps: "(" for single characters, "==" for
// operators, the word for keywords, "identifier" and the like for the rest.
std::string TokenKindName(int kind);

} // namespace lumox::compiler
