/*
 * Turns the instruction list into emitted code in two walks, because a jump may refer to a label
 * further down whose offset is unknown until everything before it has been measured. The first
 * walk stores an offset in each instruction and collects those of the labels by label number. The
 * second passes function starts, opcodes and line records to the writer in list order, so the list
 * must not change between the two.
 */
#include "engine/compiler/output/code_layout.h"

#include <unordered_map>

namespace lumox::compiler {

void WriteCode(InstructionList& code, ModuleWriter& writer, bool withLines) {
    std::unordered_map<std::int64_t, std::uint32_t> labelOffsets;
    std::uint32_t offset = 0;
    for (Instruction& instruction : code) {
        instruction.offset = offset;
        offset += instruction.Size();
        if (instruction.IsLabel()) {
            labelOffsets[instruction.operand] = instruction.offset;
        }
    }

    std::uint32_t previousLine = 0;
    for (const Instruction& instruction : code) {
        if (instruction.op == kFunctionStart) {
            writer.addFunction(instruction.name, instruction.offset);
            continue;
        }
        if (instruction.IsPseudo()) {
            continue;
        }
        const auto op = static_cast<Opcode>(instruction.op);
        const std::uint32_t end = instruction.offset + instruction.Size();
        std::int64_t operand = instruction.operand;
        if (instruction.RefersToLabel()) {
            // Counted from the end of the jump: one that ends at 15 and targets offset 10 gets -5,
            // and 0 means the next instruction. The subtraction is done in 64 bits, so a backward
            // jump comes out negative instead of wrapping.
            operand = static_cast<std::int64_t>(labelOffsets.at(instruction.operand)) - end;
        }
        writer.emit(op, static_cast<std::int32_t>(operand));
        const auto line = static_cast<std::uint32_t>(instruction.line);
        if (withLines && line != previousLine) {
            writer.addLine(end, line);
            previousLine = line;
        }
    }
}

} // namespace lumox::compiler
