#include "engine/compiler/output/code_layout.h"

#include <unordered_map>

namespace lumox::compiler {
namespace {

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

CodeLayout LayOutCode(InstructionList& code) {
    std::unordered_map<std::int64_t, std::uint32_t> labelOffsets;
    std::uint32_t offset = 0;
    std::uint32_t functionCount = 0;
    for (Instruction& instruction : code) {
        instruction.offset = offset;
        offset += instruction.Size();
        if (instruction.IsLabel()) {
            labelOffsets[instruction.operand] = instruction.offset;
        } else if (instruction.op == kFunctionStart) {
            ++functionCount;
        }
    }

    CodeLayout layout;
    layout.code.reserve(offset);
    AppendBigEndian(layout.functionTable, functionCount, 4);
    std::uint32_t previousLine = 0;
    for (const Instruction& instruction : code) {
        if (instruction.op == kFunctionStart) {
            layout.functionTable.insert(layout.functionTable.end(), instruction.name.begin(), instruction.name.end());
            layout.functionTable.push_back(0);
            AppendBigEndian(layout.functionTable, instruction.offset, 4);
            continue;
        }
        if (instruction.IsPseudo()) {
            continue;
        }
        const auto opcode = static_cast<std::uint8_t>(instruction.op);
        layout.code.push_back(opcode);
        const std::uint32_t end = instruction.offset + instruction.Size();
        std::int64_t operand = instruction.operand;
        if (instruction.RefersToLabel()) {
            operand = static_cast<std::int64_t>(labelOffsets.at(instruction.operand)) - end;
        }
        const std::uint32_t bytes = OperandBytes(InfoOf(opcode).operand);
        if (bytes > 0) {
            AppendBigEndian(layout.code, static_cast<std::uint64_t>(operand), static_cast<int>(bytes));
        }
        const auto line = static_cast<std::uint32_t>(instruction.line);
        if (line != previousLine) {
            layout.lines.push_back({end, line});
            previousLine = line;
        }
    }
    return layout;
}

} // namespace lumox::compiler
