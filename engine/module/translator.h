// Translation of one function's byte code into instruction words: one word per instruction (the
// opcode in the low byte), followed by one operand word when it has an operand. Symbol operands
// become symbol ids, constant operands absolute indexes into the engine's constant table, byte
// and short operands are sign-extended (ENTER's byte is unsigned), and jump operands become word
// displacements counted from the word after the operand word. Bytes that are not opcodes give
// no word; an END word closes every function.
//
// Everything the interpreter would otherwise have to trust is checked here: a truncated operand,
// a symbol operand that is not a symbol constant, a constant index beyond the module's pool, a
// jump or try target outside the function or inside an operand all reject the function.
#pragma once

#include "engine/value/value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumox {

struct Engine;
struct FunctionCode;
struct LineInfo;

struct TranslationInput {
    const std::vector<std::uint8_t>* code = nullptr;
    // Per module constant: its symbol id, or -1 when the constant is not a symbol.
    const std::vector<SymbolId>* symbolOfConstant = nullptr;
    std::uint32_t constantBase = 0;
    const LineInfo* lines = nullptr;  // null: the module has no line-information section
};

// The code of bytes [start, end) of the code section, named `name`. Raises
// "Unimplemented Lumox Script bytecode" when the code is malformed.
FunctionCode* TranslateFunction(Engine& engine, std::string_view name, std::uint32_t start, std::uint32_t end,
                                const TranslationInput& input);

} // namespace lumox
