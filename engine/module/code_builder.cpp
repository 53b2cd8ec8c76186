/*
 * Turns chained calls into instructions written through a ModuleWriter. Jumps are emitted with a
 * zero operand and noted as fixups, so a label may be placed before or after the jumps that use
 * it. build() fills in the distances and finishes the writer, so it comes last.
 */
#include "engine/module/code_builder.h"

#include <stdexcept>

namespace lumox {

// The map gives a name used several times the same pool index.
std::uint32_t CodeBuilder::symbolIndex(std::string_view name) {
    auto found = symbols_.find(name);
    if (found != symbols_.end()) return found->second;
    const std::uint32_t index = writer_.addSymbol(name);
    symbols_.emplace(std::string(name), index);
    return index;
}

CodeBuilder& CodeBuilder::function(std::string_view name) {
    writer_.addFunction(name, writer_.codeOffset());
    return *this;
}

CodeBuilder& CodeBuilder::prologue(std::uint8_t parameters) {
    return op(OP_GETARG, 1).op(OP_ADD2).op(OP_ENTER, parameters + 2);
}

CodeBuilder& CodeBuilder::op(Opcode op) {
    writer_.emit(op);
    return *this;
}

CodeBuilder& CodeBuilder::op(Opcode op, std::int32_t operand) {
    writer_.emit(op, operand);
    return *this;
}

CodeBuilder& CodeBuilder::sym(Opcode op, std::string_view name) {
    writer_.emit(op, static_cast<std::int32_t>(symbolIndex(name)));
    return *this;
}

CodeBuilder& CodeBuilder::pushInteger(std::int64_t value) { return pushConstant(writer_.addInteger(value)); }
CodeBuilder& CodeBuilder::pushDouble(double value) { return pushConstant(writer_.addDouble(value)); }
CodeBuilder& CodeBuilder::pushString(std::u16string_view text) { return pushConstant(writer_.addString(text)); }
CodeBuilder& CodeBuilder::pushSymbol(std::string_view name) { return pushConstant(symbolIndex(name)); }

CodeBuilder& CodeBuilder::callGlobal(std::string_view name, std::int32_t argumentCount) {
    return op(OP_PUSHINT, argumentCount).sym(OP_GETGLOBAL, name).op(OP_CALL);
}

CodeBuilder::Label CodeBuilder::label() {
    // -1 marks a label without a place; build() refuses jumps to it.
    labelOffsets_.push_back(-1);
    return Label{labelOffsets_.size() - 1};
}

CodeBuilder& CodeBuilder::place(Label label) {
    // Placing a label again moves it, and all its jumps then go to the last place.
    labelOffsets_.at(label.id) = writer_.codeOffset();
    return *this;
}

CodeBuilder& CodeBuilder::jump(Opcode op, Label target) {
    // The offset is taken before emit, so it is that of the jump itself.
    fixups_.emplace_back(writer_.codeOffset(), target.id);
    writer_.emit(op, 0);
    return *this;
}

CodeBuilder& CodeBuilder::line(std::uint32_t line) {
    writer_.addLine(writer_.codeOffset(), line);
    return *this;
}

std::vector<std::uint8_t> CodeBuilder::build() {
    for (const auto& [offset, id] : fixups_) {
        const std::int64_t target = labelOffsets_.at(id);
        if (target < 0) throw std::logic_error("jump to a label that was never placed");
        // The operand counts from 5 bytes after the start of the jump: a jump at 10 to a label at
        // 30 gets 15, and one to its own start gets -5.
        writer_.patchOperand(offset, static_cast<std::int32_t>(target - (offset + 5)));
    }
    return writer_.finish();
}

} // namespace lumox
