/*
 * Turns a token kind into readable text by testing its ranges in turn: characters, the named
 * kinds, operators, keywords, and last a fallback with the number.
 */
#include "engine/compiler/token.h"

#include "engine/compiler/keyword_table.h"

namespace lumox::compiler {

std::string TokenKindName(int kind) {
    static const char* const kOperators[] = {
        "==", "!=", "<=", ">=", "&&", "||", "++", "--", "*=", "/=", "%=", "+=",
        "-=", "&=", "^=", "|=", "<<=", "<<", ">>", ">>>", ">>=", ">>>=", "===", "!==",
    };
    if (kind < tok::End) {
        // Bytes from 0x80 up are negative kinds, so they end up here too, and the cast restores
        // the byte.
        return std::string(1, static_cast<char>(kind));
    }
    switch (kind) {
    case tok::End: return "end of input";
    case tok::Integer: return "integer";
    case tok::Number: return "number";
    case tok::String: return "string";
    case tok::Identifier: return "identifier";
    default: break;
    }
    if (kind >= tok::EqEq && kind <= tok::StrictNotEq) {
        // kOperators must follow the enum's order: StarAssign is 176, so 176 - 168 = 8 picks `*=`.
        return kOperators[kind - tok::EqEq];
    }
    if (const char* word = KeywordText(kind)) {
        return word;
    }
    return "token " + std::to_string(kind);
}

} // namespace lumox::compiler
