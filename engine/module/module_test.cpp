// The container, the writer's layout, translation checks, line tables and the listing.
#include "engine/functions/function_records.h"
#include "engine/module/disassembler.h"
#include "engine/module/module.h"
#include "engine/vm/debug_info.h"
#include "engine/vm/vm_test_support.h"

#include <cstring>

namespace lumox {
namespace {

using ModuleTest = testing::VmTest;

// The top byte is cast before its shift because a value of 0x80 or more, shifted by 24 as an int,
// would reach the sign bit.
std::uint32_t Little32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The main function reaches f through a symbol operand, so the constant section has an entry for
// the tests to inspect or damage.
std::vector<std::uint8_t> SmallModule() {
    CodeBuilder b;
    b.function("f").prologue(0).op(OP_PUSH1).op(OP_RET);
    b.function(".main").op(OP_PUSH0).sym(OP_GETGLOBAL, "f").op(OP_CALL).op(OP_SINK, 2);
    return b.build();
}

TEST(ModuleWriter, FourSectionsInOrderWithTheCodeAtByte56) {
    const std::vector<std::uint8_t> bytes = SmallModule();
    ASSERT_EQ(std::memcmp(bytes.data(), "LX1b", 4), 0);
    // Four bytes of magic, four entries of 12 bytes and a terminator of 4 bytes.
    std::uint32_t expectedOffset = 56;
    for (std::uint32_t type = 0; type < 4; ++type) {
        const std::size_t entry = 4 + 12 * type;
        // Only the low byte is compared, because the writer fills the upper 24 bits of the kind
        // with random values.
        EXPECT_EQ(Little32(bytes, entry) & 0xFF, type);
        EXPECT_EQ(Little32(bytes, entry + 4), expectedOffset);
        expectedOffset += Little32(bytes, entry + 8);
    }
    EXPECT_EQ(Little32(bytes, 52), 0xFFFFFFFFu);
    // The offsets have advanced by each section's size, so this shows that no gap or trailing byte
    // exists.
    EXPECT_EQ(expectedOffset, bytes.size());
    // The fourth entry starts at 4 + 36, and its size word is 8 bytes further on.
    EXPECT_EQ(Little32(bytes, 4 + 36 + 8), 0u) << "no line information: an empty line section";
}

TEST(ModuleParser, RejectsMalformedContainers) {
    const std::vector<std::uint8_t> good = SmallModule();
    // Each case changes a fresh copy of the good module, so a rejection comes from that one
    // change.
    auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // The code entry starts at byte 4, with its offset word at 8 and its size word at 12. Setting
    // bytes 12 and 13 makes the size at least 0xFFFF, and setting bytes 8 and 11 turns offset 56
    // into 0xFF0000F0. Thirty bytes end inside the kind word of the third entry, which starts at
    // 28. With "#" in front, the magic is skipped as part of that line.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'L', 'X', '1', 'b'},
        with([](auto& b) { b[3] = 'c'; }),
        with([](auto& b) { b.resize(30); }),                        // directory cut short
        with([](auto& b) { b[4 + 8] = 0xFF; b[4 + 9] = 0xFF; }),   // code section runs past the data
        with([](auto& b) { b[4 + 4] = 0xF0; b[4 + 7] = 0xFF; }),   // offset far outside
        with([](auto& b) { b.insert(b.begin(), '#'); }),            // "#" line without its line feed
    };
    for (const auto& bytes : bad) {
        Module* module = ParseModule(bytes.data(), bytes.size());
        EXPECT_EQ(module, nullptr) << bytes.size();
        // Releases the module if a bad case parses after all; for the expected null, delete does
        // nothing.
        FreeModule(module);
    }
    Module* module = ParseModule(good.data(), good.size());
    ASSERT_NE(module, nullptr);
    // The directory entry alone sets this flag; the section itself has no bytes.
    EXPECT_TRUE(module->hasLineSection);
    FreeModule(module);
}

TEST_F(ModuleTest, MalformedCodeIsRejectedBeforeAnyFunctionIsBound) {
    // The valid function comes first in the table, so binding each function as soon as it was
    // translated would already have set its global. That it stays undefined shows that translation
    // finishes first.
    const auto build = [](auto body) {
        CodeBuilder b;
        b.function("early").prologue(0).op(OP_PUSH1).op(OP_RET);
        b.function(".main");
        body(b);
        return b.build();
    };
    // A jump counts from the end of its five-byte instruction. With PUSH1 at offset s, JF covers s
    // + 1 to s + 5, and -4 from s + 6 gives s + 2, the first byte of its own operand. The
    // GETGLOBAL case names an integer constant, for which the loader has no symbol id.
    const std::vector<std::vector<std::uint8_t>> programs = {
        build([](CodeBuilder& b) { b.op(OP_JMP, 100); }),                           // leaves the function
        build([](CodeBuilder& b) { b.op(OP_JMP, -30); }),                           // into the previous one
        build([](CodeBuilder& b) { b.op(OP_PUSH1).op(OP_JF, -4); }),                // inside an operand
        build([](CodeBuilder& b) { b.op(OP_GETGLOBAL, static_cast<std::int32_t>(b.writer().addInteger(3))); }),
        build([](CodeBuilder& b) { b.op(OP_PUSHCONST, 99); }),                      // no such constant
        build([](CodeBuilder& b) { b.writer().emitByte(OP_PUSHINT); b.writer().emitByte(0); }),  // truncated
    };
    for (const auto& bytes : programs) {
        // The programs share one sink, and the check below expects exactly one report from each.
        sink.texts.clear();
        EXPECT_EQ(RunBytes(bytes), 0);
        EXPECT_EQ(Error(), "Runtime error: Unimplemented Lumox Script bytecode");
        EXPECT_EQ(sink.texts, std::vector<std::string>{"Unimplemented Lumox Script bytecode"});
        EXPECT_EQ(Global("early").tag, TAG_UNDEFINED);
    }
}

TEST_F(ModuleTest, FaultsWhileRunningBecomeRuntimeErrors) {
    const auto build = [](auto body) {
        CodeBuilder b;
        b.function(".main");
        body(b);
        return b.build();
    };
    // Local indices start at 0, so after LOCALS 1 only index 0 exists and SETLOCAL 1 is outside.
    // ROLL 3 has just one pushed value to work on.
    const std::vector<std::vector<std::uint8_t>> programs = {
        build([](CodeBuilder& b) { b.op(OP_POP); }),                                 // underflow
        build([](CodeBuilder& b) { b.op(OP_PUSH1).op(OP_DROP, 6); }),                // into the header
        build([](CodeBuilder& b) { b.op(OP_GETLOCAL, 0); }),                         // no locals
        build([](CodeBuilder& b) { b.op(OP_LOCALS, 1).op(OP_PUSH1).op(OP_SETLOCAL, 1); }),
        build([](CodeBuilder& b) { b.op(OP_GETARG, 2); }),                           // main has 2 slots
        build([](CodeBuilder& b) { b.op(OP_PUSHNULL).op(OP_DELARG, -1); }),
        build([](CodeBuilder& b) { b.op(OP_PUSHINT, 5).op(OP_PUSHNULL).op(OP_CALL); }),  // 5 arguments missing
        build([](CodeBuilder& b) { b.pushString(u"s").op(OP_PUSHNULL).op(OP_CALL); }),   // count not an integer
        build([](CodeBuilder& b) { b.pushString(u"s").op(OP_ADD2); }),              // pointer arithmetic
        build([](CodeBuilder& b) { b.op(OP_PUSH1).op(OP_SINK, -1); }),
        build([](CodeBuilder& b) { b.op(OP_PUSH1).op(OP_ROLL, 3); }),
    };
    for (const auto& bytes : programs) {
        EXPECT_EQ(RunBytes(bytes), 0);
        EXPECT_EQ(Error(), "Runtime error: Unimplemented Lumox Script bytecode");
        // A failed run must leave the stack empty, since the next program starts on the same
        // engine.
        EXPECT_EQ(engine->stackTop, engine->stackBase());
    }
}

TEST_F(ModuleTest, UnknownConstantTagsAndRegExpsWithoutAFactoryFailCleanly) {
    CodeBuilder b;
    b.function(".main").op(OP_PUSH1);
    // No instruction refers to this constant, so the failure has to come from loading the
    // constants.
    b.writer().addRegExp(u"a+", 1);
    EXPECT_EQ(Run(b), 0);
    EXPECT_EQ(Error(), "Runtime error: Unimplemented Lumox Script bytecode");

    std::vector<std::uint8_t> bytes = SmallModule();
    // The second directory entry starts at 4 + 12, and its offset word is 4 bytes in. Offsets
    // count from the magic, which is at byte 0 here, so the value indexes the bytes directly.
    const std::uint32_t constants = Little32(bytes, 4 + 12 + 4);
    bytes[constants] = 9;  // the first constant's tag
    EXPECT_EQ(RunBytes(bytes), 0);
    EXPECT_EQ(Error(), "Runtime error: Unimplemented Lumox Script bytecode");
}

TEST_F(ModuleTest, LineTableAndSourceNameGiveTheFailingLine) {
    CodeBuilder c;
    c.writer().setSourceName("demo.lxs");
    // Line 3 begins with PUSH2; the third POP of that line underflows.
    c.function(".main").op(OP_PUSH1).line(0).op(OP_PUSH2).line(3).op(OP_POP).op(OP_POP).op(OP_POP);
    c.op(OP_PUSH1).line(4);
    EXPECT_EQ(Run(c), 0);
    const SourcePosition& where = engine->vm.errorPosition;
    EXPECT_TRUE(where.hasSource);
    EXPECT_EQ(where.file, "demo.lxs");
    EXPECT_EQ(where.line, 3u);
    EXPECT_EQ(where.function, ".main");
}

TEST_F(ModuleTest, WithoutLineRecordsTheSourceIsUnknownAtLineZero) {
    CodeBuilder b;
    // The fault is in the callee, so the error has to name g and not its caller.
    b.function("g").prologue(0).op(OP_POP).op(OP_RET);
    b.function(".main").op(OP_PUSH0).sym(OP_GETGLOBAL, "g").op(OP_CALL);
    EXPECT_EQ(Run(b), 0);
    EXPECT_EQ(engine->vm.errorPosition.function, "g");
    EXPECT_EQ(engine->vm.errorPosition.file, "unknown");
    EXPECT_EQ(engine->vm.errorPosition.line, 0u);
    // The saved code position must lead to the same function as the recorded error position.
    EXPECT_EQ(FunctionNameAt(*engine, engine->codePosition), "g");
}

TEST_F(ModuleTest, TranslationResolvesOperandsIntoWords) {
    CodeBuilder b;
    auto end = b.label();
    b.function("h").prologue(1).op(OP_GETARG, 2).jump(OP_JF, end).pushInteger(77).op(OP_RET).place(end);
    b.op(OP_PUSHUNDEF).op(OP_RET);
    // Without a main function the load only binds h, and its translated words can be inspected
    // without running it.
    ASSERT_EQ(Run(b), 1);
    const FunctionCode* code = Global("h").as.function->code;
    const std::vector<std::uint32_t> words(code->words, code->words + code->wordCount);
    const std::uint32_t seven = engine->constantCount - 1;  // the last constant of the module
    // Jumps are now counted in words from the word after the operand: JF is word 7, its operand
    // word 8, and 9 + 3 = 12 is PUSHUNDEF. The constant operand has become an index into the
    // engine's table, and END closes the function.
    const std::vector<std::uint32_t> expected = {
        OP_GETARG, 1, OP_ADD2, OP_ENTER, 3, OP_GETARG, 2, OP_JF, 3, OP_PUSHCONST, seven, OP_RET,
        OP_PUSHUNDEF, OP_RET, OP_END};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(engine->constants[seven].as.integer, 77);
}

TEST(Disassembler, ListsFunctionsConstantsAndLines) {
    CodeBuilder b;
    b.writer().setSourceName("x.lxs");
    auto skip = b.label();
    // PUSHCONST takes bytes 0 to 4 and JMP 5 to 9, so POP is at 000A and the jump target at 000B,
    // one byte past the end of JMP. The line record holds 5, the end of PUSHCONST.
    b.function(".main").pushString(u"hi").line(0).jump(OP_JMP, skip).op(OP_POP).place(skip).sym(OP_SETGLOBAL, "g");
    const std::vector<std::uint8_t> bytes = b.build();
    std::string listing;
    ASSERT_TRUE(DisassembleModule(bytes.data(), bytes.size(), listing));
    for (const char* expected : {"   0  string \"hi\"", "   1  symbol g", "function .main (offset 0000)",
                                 "  0000  PUSHCONST 0  ; string \"hi\"", "  0005  JMP +1  ; -> 000B",
                                 "  000A  POP", "  000B  SETGLOBAL 1  ; g", "  source \"x.lxs\"", "  0005  line 0"}) {
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
    }
    EXPECT_FALSE(DisassembleModule("LX1c", 4, listing));
}

} // namespace
} // namespace lumox
