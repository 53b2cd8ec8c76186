// What the code generator refuses or makes sound: invalid break and continue, stores to
// something that can not be stored to, operands beyond their instruction limits, leaving a
// finally body, names beyond the module format's limit.
#include "engine/compiler/tests/module_listing.h"

#include <gtest/gtest.h>

namespace lumox::compiler::testing {
namespace {

std::string Error(int line, const std::string& message) {
    return "failed: error: line " + std::to_string(line) + ": " + message + "\r\n";
}

// Puts the separator only between items: three times "1" with "," gives "1,1,1", so the count is
// also the number of arguments or elements. A count of 0 gives an empty text.
std::string Repeated(const std::string& item, int count, const std::string& separator) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i > 0 ? separator : "") + item;
    }
    return text;
}

struct ErrorCase {
    std::string source;
    std::string expected;
};

class CompileErrors : public ::testing::TestWithParam<ErrorCase> {};

// The whole output is compared, so a second message or a listing after the first error would fail
// the case.
TEST_P(CompileErrors, EndTheCompilationWithOneLine) {
    EXPECT_EQ(Compiled(GetParam().source), GetParam().expected) << GetParam().source;
}

// The size cases lie one past their limit. A call removes its arguments, count and function with
// one SINK, so 125 arguments need the operand 127, and 126 would need 128. The variables stand in
// braces because a var at the top level is a global and takes no local slot. A switch accepts
// break but not continue, and a loop in one function does not make a continue valid in the next.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompileErrors,
    ::testing::Values(
        ErrorCase{"break;", Error(0, "invalid break")},
        ErrorCase{"x = 1;\ncontinue;", Error(1, "invalid continue")},
        ErrorCase{"switch (1) { case 1: continue; }", Error(0, "invalid continue")},
        ErrorCase{"while (1) { break nowhere; }", Error(0, "invalid break")},
        ErrorCase{"function f() { while (1) {} }\nfunction g() { continue; }", Error(1, "invalid continue")},
        ErrorCase{"1 = 2;", Error(0, "invalid assignment target")},
        ErrorCase{"f() = 2;", Error(0, "invalid assignment target")},
        ErrorCase{"this += 1;", Error(0, "invalid assignment target")},
        ErrorCase{"[a] = 1;", Error(0, "invalid assignment target")},
        ErrorCase{"new C()++;", Error(0, "invalid assignment target")},
        ErrorCase{"--\"s\";", Error(0, "invalid assignment target")},
        ErrorCase{"while (1) { try { } finally { break; } }", Error(0, "break out of a finally block")},
        ErrorCase{"l: try { } finally { continue l; }", Error(0, "continue out of a finally block")},
        ErrorCase{"f(" + Repeated("1", 126, ",") + ");", Error(0, "too many arguments (at most 125)")},
        ErrorCase{"new C(" + Repeated("1", 126, ",") + ");", Error(0, "too many arguments (at most 125)")},
        ErrorCase{"[" + Repeated("1", 126, ",") + "];", Error(0, "too many array elements (at most 125)")},
        ErrorCase{"function f(" + Repeated("p", 126, ",") + ") {}", Error(0, "too many parameters (at most 125)")},
        ErrorCase{"{" + Repeated("var v;", 32768, " ") + "}", Error(0, "too many local variables (at most 32767)")},
        ErrorCase{std::string(256, 'n') + " = 1;", Error(0, "name too long (at most 255 characters)")}));

// The counterparts of the refused sizes, one step lower. Calls and parameters both come to 125 + 2
// = 127, and array elements show up as the negated count -125. Each repeated "var v;" takes a slot
// of its own although the name is the same, hence LOCALS 32767.
TEST(CompileLimits, OperandsAtTheirLimitsCompile) {
    EXPECT_NE(Compiled("f(" + Repeated("1", 125, ",") + ");").find("SINK 127"), std::string::npos);
    EXPECT_NE(Compiled("[" + Repeated("1", 125, ",") + "];").find("PUSHINT -125"), std::string::npos);
    EXPECT_NE(Compiled("function f(" + Repeated("p", 125, ",") + ") {}").find("ENTER 127"), std::string::npos);
    EXPECT_NE(Compiled("{" + Repeated("var v;", 32767, " ") + "}").find("LOCALS 32767"), std::string::npos);
    // SINK 127 and POP stay apart: DROP 128 would not fit its operand.
    EXPECT_NE(Compiled("f(" + Repeated("1", 125, ",") + "); 0;").find("SINK 127; POP"), std::string::npos);
}

TEST(CompileLimits, LoopsInsideAFinallyBodyMayBreak) {
    // This break stays within the finally body, so the cells kept for the end of the try are still
    // in place. They are the flag from PUSHFALSE or PUSHTRUE, with the exception below it in the
    // second case; JF @26 reads the flag after the body and skips THROW when it is false. Loop
    // exit and break both land at @20.
    EXPECT_EQ(Compiled("try { } finally { while (1) { break; } }"),
              ".main: TRY @13; ENDTRY 1; PUSHFALSE; JMP @14; PUSHTRUE; PUSH1; JFALSY @20; JF @26; THROW; PUSHUNDEF\n");
}

TEST(CompileLimits, DeepLeavingSplitsTheByteOperands) {
    // The break sits in 70 nested catch bodies. Each of them holds one try frame and two cells, so
    // leaving needs 70 frames and 140 cells, and 140 is split into DROP 127 and DROP 13.
    const std::string source =
        "while (1) { " + Repeated("try {} catch (e) { ", 70, "") + "break;" + Repeated(" }", 70, "") + " }";
    EXPECT_NE(Compiled(source).find("ENDTRY 70; DROP 127; DROP 13; JMP"), std::string::npos);
}

TEST(SoundDelete, NonReferenceOperandIsEvaluatedAndGivesTrue) {
    // The call still runs for its effects. DROP 3 clears the count, the function and the result
    // before the constant true is pushed.
    EXPECT_EQ(Compiled("delete f();"), ".main: PUSH0; GETGLOBAL f; CALL; DROP 3; PUSHTRUE\n");
    EXPECT_EQ(Compiled("delete 1;"), ".main: PUSH1; POP; PUSHTRUE\n");
}

TEST(SoundDelete, LocalsArgumentsAndWithNames) {
    // The same name is deleted in two ways. Outside the with, a is known to be argument 2 and
    // gives DELARG; inside it, the name may belong to the object, so it is looked up at run time
    // through DELVAR. The POP after each delete drops its unused result.
    EXPECT_EQ(Compiled("function f(a) { var b; delete a; delete b; with (o) delete a; }"),
              "f: GETARG 1; ADD2; ENTER 3; LOCALS 1; PUSHNULL; DELARG 2; POP; PUSHNULL; DELLOCAL 0; POP; "
              "GETGLOBAL o; WITH; PUSHNULL; DELVAR a; POP; ENDWITH 1; PUSHUNDEF; RET\n");
}

// Storing a slot and loading it straight back leaves the stack as it was, so the pass may remove
// both when nothing else reads the slot. In each of these functions the value of g() then simply
// stays on the stack as the argument of h. In the first one h may throw after the store, and the
// catch body would return the old x if the store were gone.
TEST(DeadStores, SlotsReadAtACatchOrByDeleteKeepTheirStores) {
    // x is read only in the catch body: its store in the try body must stay.
    EXPECT_NE(Compiled("function f() { var x = 0; try { x = g(); h(x); } catch (e) { return x; } }")
                  .find("SETLOCAL 0; GETLOCAL 0"),
              std::string::npos);
    // delete x destroys the native x holds, so the store before the read stays.
    EXPECT_NE(Compiled("function f() { var x; x = g(); h(x); delete x; }").find("SETLOCAL 0; GETLOCAL 0"),
              std::string::npos);
    // Without such a read, the pair goes.
    EXPECT_EQ(Compiled("function f() { var x; x = g(); h(x); }").find("SETLOCAL 0; GETLOCAL 0"),
              std::string::npos);
}

} // namespace
} // namespace lumox::compiler::testing
