#include "engine/module/translator.h"

#include "engine/core/engine.h"
#include "engine/functions/function_records.h"
#include "engine/heap/system_memory.h"
#include "engine/module/bad_bytecode.h"
#include "engine/module/byte_reader.h"
#include "engine/module/instruction_fusion.h"
#include "engine/module/instruction_reader.h"
#include "engine/module/line_info.h"
#include "engine/module/opcodes.h"

#include <cstring>

namespace lumox {

namespace {

// Negative, so it cannot be mistaken for a word index, which starts at 0.
constexpr std::int32_t kInsideOperand = -1;

// The text need not be null-terminated; the extra byte holds the terminator added here.
char* CopyText(Engine& engine, std::string_view text) {
    auto* copy = static_cast<char*>(SystemAlloc(&engine, text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

class Translation {
public:
    // Needs start <= end, since the difference is unsigned. The extra map entry stands for end
    // itself, which is a valid jump target.
    Translation(Engine& engine, std::uint32_t start, std::uint32_t end, const TranslationInput& input)
        : engine_(engine), start_(start), end_(end), input_(input),
          wordAt_(std::size_t{end - start} + 1, kInsideOperand) {}

    // decode() must run first: emitWords() needs its word count and both later steps read its
    // offset map.
    FunctionCode* run(std::string_view name) {
        decode();
        FunctionCode* code = NewFunctionCode(engine_);
        code->name = CopyText(engine_, name);
        emitWords(code);
        buildLineTable(code);
        return code;
    }

private:
    // Offsets become absolute code-section offsets.
    void decode() {
        const std::uint8_t* bytes = input_.code->data() + start_;
        ByteReader reader(bytes, end_ - start_);
        std::uint32_t words = 0;
        while (!reader.atEnd()) {
            DecodedInstruction d;
            const bool complete = ReadInstruction(reader, d);
            // Recorded before the opcode test, so a jump to a byte that is not an instruction is
            // accepted and lands on the next real instruction's word.
            wordAt_[d.offset] = static_cast<std::int32_t>(words);
            if (!IsOpcode(d.opcode)) continue;  // not an instruction: no word
            if (!complete) RaiseBadBytecode(engine_);
            // The reader counts from the start of the function. With start 100, a JMP at 0 with
            // next 5 becomes 100 and 105.
            d.offset += start_;
            d.next += start_;
            instructions_.push_back(d);
            words += InfoOf(d.opcode).operand == OperandKind::None ? 1 : 2;
        }
        // A jump to the end runs into END. An empty range decodes nothing and yields just that one
        // word.
        wordAt_[end_ - start_] = static_cast<std::int32_t>(words);  // the END word
        wordCount_ = words + 1;
    }

    // wordAfterOperand is the index of the word following this operand, the base for jump
    // displacements. The checks rely on RaiseBadBytecode not returning, since the lookups after
    // them use the rejected value.
    std::uint32_t operandWord(const DecodedInstruction& d, std::uint32_t wordAfterOperand) {
        switch (InfoOf(d.opcode).operand) {
        case OperandKind::Symbol: {
            const auto& symbols = *input_.symbolOfConstant;
            if (d.operand >= static_cast<std::int64_t>(symbols.size()) || symbols[d.operand] < 0) {
                RaiseBadBytecode(engine_);
            }
            return static_cast<std::uint32_t>(symbols[d.operand]);
        }
        case OperandKind::Constant:
            if (d.operand >= static_cast<std::int64_t>(input_.symbolOfConstant->size())) RaiseBadBytecode(engine_);
            // Module constants are numbered from 0; constantBase shifts them to their place in the
            // engine's table.
            return input_.constantBase + static_cast<std::uint32_t>(d.operand);
        case OperandKind::Jump: {
            // Computed in 64 bits so that a large displacement cannot wrap back into the function.
            const std::int64_t target = std::int64_t{d.next} + d.operand;
            if (target < start_ || target > end_) RaiseBadBytecode(engine_);
            const std::int32_t word = wordAt_[static_cast<std::size_t>(target - start_)];
            if (word == kInsideOperand) RaiseBadBytecode(engine_);
            // A JMP at word 0 has its operand in word 1, so wordAfterOperand is 2: a target at
            // word 5 gives 3, and a jump to itself gives -2.
            return static_cast<std::uint32_t>(word - static_cast<std::int32_t>(wordAfterOperand));
        }
        default:
            return static_cast<std::uint32_t>(d.operand);
        }
    }

    void emitWords(FunctionCode* code) {
        code->words = static_cast<std::uint32_t*>(SystemAlloc(&engine_, sizeof(std::uint32_t) * wordCount_));
        code->wordCount = wordCount_;
        std::uint32_t w = 0;
        std::vector<std::uint32_t> starts;
        starts.reserve(instructions_.size());
        for (const DecodedInstruction& d : instructions_) {
            starts.push_back(w);
            code->words[w++] = d.opcode;
            if (InfoOf(d.opcode).operand == OperandKind::None) continue;
            code->words[w] = operandWord(d, w + 1);
            ++w;
        }
        code->words[w] = OP_END;
        FuseInstructions(code->words, starts);
    }

    // The word of the first instruction that begins at or after a code offset.
    std::uint32_t wordAtOrAfter(std::uint32_t offset) const {
        // The offset must lie in [start, end]; buildLineTable filters its records to that range.
        std::size_t i = offset - start_;
        while (wordAt_[i] == kInsideOperand) ++i;  // the end entry is never inside an operand
        return static_cast<std::uint32_t>(wordAt_[i]);
    }

    void buildLineTable(FunctionCode* code) {
        if (input_.lines == nullptr) return;
        const LineInfo& lines = *input_.lines;
        code->sourceName = CopyText(engine_, lines.hasSourceName ? std::string_view(lines.sourceName) : "unknown");
        std::vector<LineEntry> entries;
        for (const LineRecord& record : lines.records) {
            // Leaving the loop at the first record past the end relies on records being in
            // ascending offset order. A record exactly at the end is kept and maps to the END
            // word.
            if (record.codeOffset < start_) continue;
            if (record.codeOffset > end_) break;
            entries.push_back({wordAtOrAfter(record.codeOffset), record.line});
        }
        // The source name is already set by now, so a function without line records still has one.
        if (entries.empty()) return;
        code->lines = static_cast<LineEntry*>(SystemAlloc(&engine_, sizeof(LineEntry) * entries.size()));
        std::memcpy(code->lines, entries.data(), sizeof(LineEntry) * entries.size());
        code->lineCount = static_cast<std::uint32_t>(entries.size());
    }

    Engine& engine_;
    std::uint32_t start_, end_;
    const TranslationInput& input_;
    std::vector<std::int32_t> wordAt_;  // per code offset in [start, end]: its word, or inside an operand
    std::vector<DecodedInstruction> instructions_;
    std::uint32_t wordCount_ = 0;
};

} // namespace

FunctionCode* TranslateFunction(Engine& engine, std::string_view name, std::uint32_t start, std::uint32_t end,
                                const TranslationInput& input) {
    return Translation(engine, start, end, input).run(name);
}

} // namespace lumox
