// An instruction-level builder over ModuleWriter: functions, instructions with symbol, constant
// and label operands, so a test is a small program instead of a byte array.
//
//   CodeBuilder b;
//   b.function(".main").op(OP_PUSH2).op(OP_PUSH3).op(OP_ADD);
//   std::vector<std::uint8_t> bytes = b.build();
#pragma once

#include "engine/module/module_writer.h"

#include <map>
#include <string>
#include <vector>

namespace lumox {

class CodeBuilder {
public:
    struct Label {
        std::size_t id;
    };

    // Starts a function at the current code offset.
    CodeBuilder& function(std::string_view name);
    // The usual prologue: GETARG 1, ADD2, ENTER parameters + 2.
    CodeBuilder& prologue(std::uint8_t parameters);

    CodeBuilder& op(Opcode op);
    CodeBuilder& op(Opcode op, std::int32_t operand);       // byte, short or immediate operands
    CodeBuilder& sym(Opcode op, std::string_view name);     // symbol operands
    CodeBuilder& pushInteger(std::int64_t value);
    CodeBuilder& pushDouble(double value);
    CodeBuilder& pushString(std::u16string_view text);
    CodeBuilder& pushSymbol(std::string_view name);
    CodeBuilder& pushConstant(std::uint32_t index) { return op(OP_PUSHCONST, static_cast<std::int32_t>(index)); }
    // f(args...) with the arguments already pushed last first: the count, the callee, CALL.
    CodeBuilder& callGlobal(std::string_view name, std::int32_t argumentCount);

    Label label();
    CodeBuilder& place(Label label);
    CodeBuilder& jump(Opcode op, Label target);  // JMP, JT, JF, JTRUTHY, JFALSY, TRY

    // Marks the end of the instruction just written as the end of the first instruction of line.
    CodeBuilder& line(std::uint32_t line);

    ModuleWriter& writer() { return writer_; }
    std::vector<std::uint8_t> build();

private:
    std::uint32_t symbolIndex(std::string_view name);

    ModuleWriter writer_;
    std::map<std::string, std::uint32_t, std::less<>> symbols_;
    std::vector<std::int64_t> labelOffsets_;
    std::vector<std::pair<std::uint32_t, std::size_t>> fixups_;  // {instruction offset, label}
};

} // namespace lumox
