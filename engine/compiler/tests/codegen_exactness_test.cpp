// The instruction sequences of the code generator, byte for byte (through the listing of the
// module's code section).
#include "engine/compiler/tests/module_listing.h"

#include <gtest/gtest.h>

namespace lumox::compiler::testing {
namespace {

// A script and the listing it must give. The value of the script's last statement stays on the
// stack of .main, so the same statement lists differently by position: "x = 1;" at the end keeps a
// DUP for its value, while "x = 1; 0;" stores without a copy. A last statement without a value,
// such as a loop or a var, ends in PUSHUNDEF. Cases that need the shorter form therefore add "0;".
struct ListingCase {
    std::string source;
    // One line for each function, with .main after the functions it uses. A target such as @17 is
    // a byte offset from the start of the same function. In "c ? 1 : 2;" GETGLOBAL takes 5 bytes,
    // JFALSY 5, PUSH1 1 and JMP 5, so the second value starts at @16 and the end is @17. A change
    // in the size of one instruction moves every target behind it.
    std::string listing;
};

class ExactListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ExactListing, MatchesTheGeneratedCode) {
    // A refused script comes back from Compiled as "failed: " and its messages, so an unexpected
    // compile error shows here as a mismatch with its reason.
    EXPECT_EQ(Compiled(GetParam().source), GetParam().listing) << GetParam().source;
}

// Arguments are pushed from right to left, then their count, then the function. After f("a", 2)
// SINK 4 takes the two arguments, the count and the function from below the result; when the
// result is unused too, one DROP 5 clears it all. Inside a function, argument 0 is this, argument
// 1 is the count and the first parameter is argument 2, which is why ENTER carries the number of
// parameters plus 2. Array literals pass their element count negated, so [5] pushes -1 where new
// C(1) pushes 1.
INSTANTIATE_TEST_SUITE_P(
    Edges, ExactListing,
    ::testing::Values(
        ListingCase{"function f(a, b) { return a + b; }",
                    "f: GETARG 1; ADD2; ENTER 4; GETARG 2; GETARG 3; ADD; RET\n"},
        ListingCase{"f(\"a\", 2);", ".main: PUSH2; PUSHCONST \"a\"; PUSH2; GETGLOBAL f; CALL; SINK 4\n"},
        ListingCase{"f(\"a\", 2); 1;",
                    ".main: PUSH2; PUSHCONST \"a\"; PUSH2; GETGLOBAL f; CALL; DROP 5; PUSH1\n"},
        ListingCase{"x = 1; 0;", ".main: PUSH1; SETGLOBAL x; PUSH0\n"},
        ListingCase{"x = 1;", ".main: PUSH1; DUP; SETGLOBAL x\n"},
        // A CALL inside the store keeps the copy; CALLNAME is not among the instructions that do.
        ListingCase{"o[f()] = 1; 0;",
                    ".main: PUSH1; DUP; GETGLOBAL o; PUSH0; GETGLOBAL f; CALL; SINK 2; SETELEM; POP; PUSH0\n"},
        ListingCase{"function f() { with (o) { f().p = 1; } }",
                    "f: GETARG 1; ADD2; ENTER 2; GETGLOBAL o; WITH; PUSH1; PUSH0; LOADVAR f; CALLNAME f; SINK 2; "
                    "SETPROP p; ENDWITH 1; PUSHUNDEF; RET\n"},
        ListingCase{"1 + 2;", ".main: PUSH1; PUSH2; ADD\n"},
        ListingCase{"var x = 1;", ".main: PUSH1; SETGLOBAL x; PUSHUNDEF\n"},
        ListingCase{"var x;", ".main: PUSHUNDEF\n"},
        ListingCase{"[5];", ".main: PUSHCONST 5; PUSHINT -1; GETGLOBAL Array; NEW; SWAP; SINK 3\n"},
        ListingCase{"[];", ".main: PUSHINT 0; GETGLOBAL Array; NEW; SWAP; SINK 2\n"},
        ListingCase{"[1, , 2];",
                    ".main: PUSH2; PUSHUNDEF; PUSH1; PUSHINT -3; GETGLOBAL Array; NEW; SWAP; SINK 5\n"},
        ListingCase{"x = {a: 1, \"b\": 2, 7: 3};",
                    ".main: PUSH0; GETGLOBAL Object; NEW; SWAP; SINK 2; "
                    "DUP; PUSH3; SWAP; PUSHCONST 7; SETELEM; "
                    "DUP; PUSH2; SWAP; PUSHCONST \"b\"; SETELEM; "
                    "DUP; PUSH1; SWAP; SETPROP a; DUP; SETGLOBAL x\n"},
        ListingCase{"new C(1);", ".main: PUSH1; PUSH1; GETGLOBAL C; NEW; SWAP; SINK 3\n"},
        ListingCase{"o.m(4); 0;", ".main: PUSHCONST 4; PUSH1; GETGLOBAL o; CALLMETHOD m; DROP 4; PUSH0\n"},
        ListingCase{"o[k](); 0;", ".main: PUSH0; GETGLOBAL o; GETGLOBAL k; GETELEM; CALL; DROP 3; PUSH0\n"},
        ListingCase{"~x;", ".main: GETGLOBAL x; PUSHCONST -1; XOR\n"},
        ListingCase{"void x;", ".main: GETGLOBAL x; POP; PUSHUNDEF\n"},
        ListingCase{"+x;", ".main: GETGLOBAL x\n"},
        ListingCase{"typeof x;", ".main: GETGLOBAL x; TYPEOF\n"},
        ListingCase{"x++;", ".main: GETGLOBAL x; DUP; PUSH1; ADD; SETGLOBAL x\n"},
        ListingCase{"--o.p;", ".main: GETGLOBAL o; GETPROP p; PUSH1; SUB; DUP; GETGLOBAL o; SETPROP p\n"},
        ListingCase{"a[i] += 2; 0;",
                    ".main: GETGLOBAL a; GETGLOBAL i; GETELEM; PUSH2; ADD; GETGLOBAL a; GETGLOBAL i; "
                    "SETELEM; PUSH0\n"},
        ListingCase{"delete o.p;", ".main: GETGLOBAL o; DELPROP p\n"},
        ListingCase{"delete o[1];", ".main: GETGLOBAL o; PUSH1; DELELEM\n"},
        ListingCase{"delete x;", ".main: PUSHNULL; DELGLOBAL x\n"},
        ListingCase{"a && b;", ".main: GETGLOBAL a; DUP; JFALSY @17; POP; GETGLOBAL b\n"},
        ListingCase{"(a < b) || (c > d);",
                    ".main: GETGLOBAL a; GETGLOBAL b; LT; DUP; JT @29; POP; GETGLOBAL c; GETGLOBAL d; GT\n"},
        ListingCase{"c ? 1 : 2;", ".main: GETGLOBAL c; JFALSY @16; PUSH1; JMP @17; PUSH2\n"},
        ListingCase{"x = /a+/gi;", ".main: PUSHCONST /a+/gi; DUP; SETGLOBAL x\n"},
        ListingCase{"1.5;", ".main: PUSHCONST 1.5\n"},
        ListingCase{"this;", ".main: GETARG 0\n"},
        ListingCase{"null; true; false; undefined;",
                    ".main: PUSHNULL; POP; PUSHTRUE; POP; PUSHFALSE; POP; PUSHUNDEF\n"},
        ListingCase{"a, b;", ".main: GETGLOBAL a; POP; GETGLOBAL b\n"},
        ListingCase{"function f(a) { var x = a; return x; }",
                    "f: GETARG 1; ADD2; ENTER 3; LOCALS 1; GETARG 2; RET\n"},
        ListingCase{"function f() { var x = 1; g(x); return x; }",
                    "f: GETARG 1; ADD2; ENTER 2; LOCALS 1; PUSH1; SETLOCAL 0; GETLOCAL 0; PUSH1; "
                    "GETGLOBAL g; CALL; DROP 4; GETLOCAL 0; RET\n"},
        ListingCase{"function f() { with (o) { x = 1; g(); } }",
                    "f: GETARG 1; ADD2; ENTER 2; GETGLOBAL o; WITH; PUSH1; SETVAR x; PUSH0; LOADVAR g; "
                    "CALLNAME g; DROP 3; ENDWITH 1; PUSHUNDEF; RET\n"},
        ListingCase{"while (x) { f(); }",
                    ".main: GETGLOBAL x; JFALSY @24; PUSH0; GETGLOBAL f; CALL; DROP 3; JMP @0; PUSHUNDEF\n"},
        ListingCase{"for (;;) { break; }", ".main: PUSHUNDEF\n"},
        // The jump past the else branch goes straight to the loop's top (jump threading).
        ListingCase{"while (x) { if (a) b(); else c(); }",
                    ".main: GETGLOBAL x; JFALSY @48; GETGLOBAL a; JFALSY @34; PUSH0; GETGLOBAL b; CALL; DROP 3; "
                    "JMP @0; PUSH0; GETGLOBAL c; CALL; DROP 3; JMP @0; PUSHUNDEF\n"},
        ListingCase{"throw 1;", ".main: PUSH1; THROW; PUSHUNDEF\n"},
        ListingCase{"function f() { function g() {} }",
                    "@F_0: GETARG 1; ADD2; ENTER 2; PUSHUNDEF; RET\n"
                    "f: GETARG 1; ADD2; ENTER 2; GETGLOBAL @F_0; GETGLOBAL f; SETPROP g; PUSHUNDEF; RET\n"},
        ListingCase{"function f() { return arguments.length; }",
                    "f: GETARG 1; ADD2; ENTER 2; LOCALS 1; PUSH0; GETGLOBAL Object; NEW; SWAP; SINK 2; "
                    "SETLOCAL 0; PUSH0; DUP; GETARG 1; GE; JT @47; DUP; DUP; ADD2; GETSLOT; SWAP; "
                    "GETLOCAL 0; SWAP; SETELEM; INC; JMP @22; GETLOCAL 0; SETPROP length; GETGLOBAL f; "
                    "GETLOCAL 0; SETPROP callee; GETLOCAL 0; GETPROP length; RET\n"}));

TEST(CodeGenerator, AnonymousFunctionsAreReachedThroughTheirGlobals) {
    // The function gets the generated name @F_0, and the expression itself is only a load of that
    // global. The DUP stays because the assignment is the last statement and its value is the
    // script's.
    EXPECT_EQ(Compiled("x = function() { return 1; };"),
              "@F_0: GETARG 1; ADD2; ENTER 2; PUSH1; RET\n"
              ".main: GETGLOBAL @F_0; DUP; SETGLOBAL x\n");
}

TEST(CodeGenerator, ScriptWithoutTopLevelStatementsHasNoMain) {
    // A declaration alone puts no code into .main, so the function's own line is all that is
    // listed.
    EXPECT_EQ(Compiled("function f() {}"), "f: GETARG 1; ADD2; ENTER 2; PUSHUNDEF; RET\n");
    EXPECT_EQ(Compiled(""), "");
}

TEST(CodeGenerator, ConstantsArePooledByTypeAndKey) {
    // The value 1 has its own instruction, PUSH1, and needs no constant, so "y = 1" adds only the
    // name y.
    const CompileOutput output = Compile("x = \"1\"; y = 1; z = 7; w = 7; v = \"x\"; u = 7.0;", "string", 0);
    ASSERT_TRUE(output.ok);
    // Constants stand in order of first use, each value before the name it is stored to. The
    // second integer 7 reuses the first. The string "x" stays apart from the name x, and the
    // double 7.0 from the integer 7, although both numbers print as 7; a key made from the text
    // alone would merge them.
    EXPECT_EQ(ConstantTexts(SplitModule(output.module).constants),
              (std::vector<std::string>{"\"1\"", "x", "y", "7", "z", "w", "\"x\"", "v", "7", "u"}));
}

TEST(CodeGenerator, DistinctTinyDoublesAndRegExpFlagsStayApart) {
    // Each pair would collide under a careless key. Printed with six decimals both doubles read
    // 0.000000, and a pattern joined to its flags without a separator reads "ag" for /ag/ as well
    // as for /a/g.
    const CompileOutput output = Compile("a = 1e-40; b = 2e-40; c = /ag/; d = /a/g;", "string", 0);
    ASSERT_TRUE(output.ok);
    EXPECT_EQ(ConstantTexts(SplitModule(output.module).constants),
              (std::vector<std::string>{"1e-40", "a", "2e-40", "b", "/ag/", "c", "/a/g", "d"}));
}

// The image starts with a 4-byte mark, followed by four entries of 12 bytes: a word with the
// section's number, its offset and its size. That makes 4 + 48 = 52 bytes; a closing word of ones
// at 52 brings the code to byte 56.
TEST(ModuleImage, DirectoryHasFourSectionsAndCodeAtByte56) {
    const CompileOutput output = Compile("x = 1;", "string", 0);
    ASSERT_TRUE(output.ok);
    const auto& m = output.module;
    ASSERT_GE(m.size(), 56u);
    EXPECT_EQ(std::string(m.begin(), m.begin() + 4), "LX1b");
    std::uint32_t expectedOffset = 56;
    for (int i = 0; i < 4; ++i) {
        // Only the low byte of the first word is compared with the section number; the upper bytes
        // are left unchecked here.
        EXPECT_EQ(LittleEndian32(m, 4 + 12 * i) & 0xFF, static_cast<std::uint32_t>(i));
        EXPECT_EQ(LittleEndian32(m, 8 + 12 * i), expectedOffset);
        expectedOffset += LittleEndian32(m, 12 + 12 * i);
    }
    EXPECT_EQ(LittleEndian32(m, 52), 0xFFFFFFFFu);
    // Each offset had to equal the end of the section before it, so reaching the module's size
    // here proves that the sections leave no gap and no bytes behind the last one.
    EXPECT_EQ(expectedOffset, m.size());
    // Without kCompileLineTable the line section still has its directory entry, but its size is
    // zero.
    EXPECT_TRUE(SplitModule(m).lines.empty());
}

TEST(ModuleImage, LineTableNamesTheSourceAndEachNewLine) {
    const CompileOutput output = Compile("x = 1;\ny = 2;\n\nz = 3;", "t.lxs", kCompileLineTable);
    ASSERT_TRUE(output.ok);
    const Sections s = SplitModule(output.module);
    // .main: PUSH1 SETGLOBAL x (line 0: no record), PUSH2 (ends at 7) SETGLOBAL y, PUSH3 (ends
    // at 13) DUP SETGLOBAL z
    const std::vector<std::uint8_t> expected = {
        0x01, 0, 0, 0, 5, 't', '.', 'l', 'x', 's',
        0x02, 0, 0, 0, 7, 0, 0, 0, 1,
        0x02, 0, 0, 0, 13, 0, 0, 0, 3};
    // A record of kind 1 holds the length and text of the source name, one of kind 2 a code offset
    // and a line. Their numbers are written high byte first, unlike the directory, which is read
    // as little endian. The offset 7 is PUSH1 (1 byte), SETGLOBAL (5) and PUSH2 (1), so a record
    // gives the end of the new line's first instruction, not its start.
    EXPECT_EQ(s.lines, expected);
}

} // namespace
} // namespace lumox::compiler::testing
