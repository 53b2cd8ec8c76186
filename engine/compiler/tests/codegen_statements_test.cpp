// Statement forms whose code keeps cells on the stack or jumps across blocks: switch, for-in,
// try with guards and finally, labels with break and continue.
#include "engine/compiler/tests/module_listing.h"

#include <gtest/gtest.h>

namespace lumox::compiler::testing {
namespace {

// The switch value stays on the stack while the tests run, each on a copy made by DUP and compared
// with SEQ. The body of case 1 ends in JMP @31, past the test of case 2, which is how it falls
// through. The break and the last body meet at @54, where one POP drops the value, so every way
// out must arrive with it still on the stack.
TEST(Statements, SwitchTestsInOrderAndFallsThroughIntoTheNextBody) {
    EXPECT_EQ(Compiled("switch (1) { case 1: a(); case 2: b(); break; default: c(); }"),
              ".main: PUSH1; DUP; PUSH1; SEQ; JF @23; PUSH0; GETGLOBAL a; CALL; DROP 3; JMP @31; "
              "DUP; PUSH2; SEQ; JF @45; PUSH0; GETGLOBAL b; CALL; DROP 3; JMP @54; "
              "PUSH0; GETGLOBAL c; CALL; DROP 3; POP; PUSHUNDEF\n");
}

TEST(Statements, LeadingDefaultIsEnteredAfterEveryCaseFailed) {
    // JMP @24 passes over the default body to the first test. When that fails, JF @10 goes back to
    // the default, whose own end jumps to @32, the body of case 1 behind its test.
    EXPECT_EQ(Compiled("switch (x) { default: d(); case 1: a(); }"),
              ".main: GETGLOBAL x; JMP @24; PUSH0; GETGLOBAL d; CALL; DROP 3; JMP @32; "
              "DUP; PUSH1; SEQ; JF @10; PUSH0; GETGLOBAL a; CALL; DROP 3; POP; PUSHUNDEF\n");
}

TEST(Statements, MiddleDefaultIsSkippedByTheTests) {
    // case 1 fails to case 3's test; case 3 fails to the default.
    EXPECT_EQ(Compiled("switch (x) { case 1: a(); default: d(); case 3: c(); }"),
              ".main: GETGLOBAL x; DUP; PUSH1; SEQ; JF @41; PUSH0; GETGLOBAL a; CALL; DROP 3; JMP @27; "
              "PUSH0; GETGLOBAL d; CALL; DROP 3; JMP @49; DUP; PUSH3; SEQ; JF @27; "
              "PUSH0; GETGLOBAL c; CALL; DROP 3; POP; PUSHUNDEF\n");
}

TEST(Statements, ForInKeepsObjectAndPositionAndStoresEachName) {
    // The store of the name and the read of the argument cancel out (dead-store pass).
    EXPECT_EQ(Compiled("for (var k in o) { f(k); }"),
              ".main: LOCALS 1; GETGLOBAL o; DUP; PUSH0; SWAP; PUSH0; ENUM; JF @41; PUSH1; GETGLOBAL f; "
              "CALL; DROP 4; PUSH1; ADD; DUP; ROLL -3; DUP; ROLL 4; SWAP; JMP @12; POP; DROP 2; PUSHUNDEF\n");
    // The two exits differ by one cell. At the end of the enumeration JF @25 reaches a POP for the
    // name cell that was not stored; the break comes after SETGLOBAL has taken the name, so it
    // jumps to @26 behind that POP. DROP 2 then clears the object and the position for both.
    EXPECT_EQ(Compiled("for (k in o) break;"),
              ".main: GETGLOBAL o; DUP; PUSH0; SWAP; PUSH0; ENUM; JF @25; SETGLOBAL k; JMP @26; "
              "POP; DROP 2; PUSHUNDEF\n");
}

// A false flag is put below the exception before the clauses are tried, and a clause that matches
// replaces it with true. The guard runs in a try frame of its own: if it throws, @51 drops the new
// exception and goes on to the next clause at @66, as if the guard had been false. At @82 the flag
// decides: true drops the exception, false pushes true for the final JF and leads to THROW. An
// exception from a catch body lands at @103, where SINK 2 clears the cells below it. Both clauses
// keep e in slot 0.
TEST(Statements, TryWithGuardedAndPlainCatch) {
    EXPECT_EQ(Compiled("try { throw 1; } catch (e if e == 2) { } catch (e) { r = e; }"),
              ".main: LOCALS 1; TRY @18; PUSH1; THROW; ENDTRY 1; PUSHFALSE; JMP @106; "
              "PUSHFALSE; SWAP; TRY @103; "
              "DUP; SETLOCAL 0; TRY @51; GETLOCAL 0; PUSH2; EQ; ENDTRY 1; JF @66; JMP @57; POP; JMP @66; "
              "SWAP; POP; PUSHTRUE; SWAP; JMP @82; "
              "DUP; SETLOCAL 0; SWAP; POP; PUSHTRUE; SWAP; GETLOCAL 0; SETGLOBAL r; "
              "ENDTRY 1; SWAP; JT @96; PUSHTRUE; JMP @106; POP; PUSHFALSE; JMP @106; "
              "SINK 2; PUSHTRUE; JF @112; THROW; PUSHUNDEF\n");
}

// The finally body is emitted once. The normal path enters it at @23 with false on the stack, the
// exception path at @22, where true is pushed over the exception. The body must leave these cells
// alone, because JF @38 afterwards uses the flag to pass over THROW.
TEST(Statements, TryFinallyRunsTheFinallyBodyOnBothPaths) {
    EXPECT_EQ(Compiled("try { f(); } finally { g(); }"),
              ".main: TRY @22; PUSH0; GETGLOBAL f; CALL; DROP 3; ENDTRY 1; PUSHFALSE; JMP @23; PUSHTRUE; "
              "PUSH0; GETGLOBAL g; CALL; DROP 3; JF @38; THROW; PUSHUNDEF\n");
}

TEST(Statements, ReturnLeavesTryFramesAfterItsValue) {
    // The value is computed inside the try frames, so that its exception is caught there.
    EXPECT_EQ(Compiled("function f() { try { return g(); } finally { h(); } }"),
              "f: GETARG 1; ADD2; ENTER 2; TRY @22; PUSH0; GETGLOBAL g; CALL; SINK 2; ENDTRY 1; RET; "
              "PUSHTRUE; PUSH0; GETGLOBAL h; CALL; DROP 3; JF @38; THROW; PUSHUNDEF; RET\n");
}

TEST(Statements, ContinueLabelGoesToTheLabelledLoopsUpdate) {
    // The inner loop leaves no instruction behind: its only statement continues the outer loop,
    // whose update comes next, so even the jump disappears. JMP @7 returns to the test, past the
    // initial store. The comparison is tested with JF, while conditions of unknown type use
    // JFALSY.
    EXPECT_EQ(Compiled("outer: for (var i = 0; i < 3; i++) { for (;;) { continue outer; } }"),
              ".main: LOCALS 1; PUSH0; SETLOCAL 0; GETLOCAL 0; PUSH3; LT; JF @30; "
              "GETLOCAL 0; PUSH1; ADD; SETLOCAL 0; JMP @7; PUSHUNDEF\n");
}

TEST(Statements, BreakLeavesWithObjectsTryFramesAndKeptCells) {
    // The break of the switch leaves the try frame only; its target drops the discriminant.
    EXPECT_EQ(Compiled("while (1) { with (o) { switch (x) { default: try { break; } catch (e) {} } } }"),
              ".main: LOCALS 1; PUSH1; JFALSY @85; GETGLOBAL o; WITH; LOADVAR x; TRY @32; ENDTRY 1; JMP @77; "
              "PUSHFALSE; SWAP; TRY @68; DUP; SETLOCAL 0; SWAP; POP; PUSHTRUE; SWAP; ENDTRY 1; SWAP; JT @61; "
              "PUSHTRUE; JMP @71; POP; PUSHFALSE; JMP @71; SINK 2; PUSHTRUE; JF @77; THROW; POP; ENDWITH 1; "
              "JMP @3; PUSHUNDEF\n");
    // Leaving the loop from a catch body inside a with: the with-object, the rethrow frame and
    // the two cells of the catch body go.
    EXPECT_EQ(Compiled("function f() { for (;;) { with (o) { try { g(); } catch (e) { break; } } } }"),
              "f: GETARG 1; ADD2; ENTER 2; LOCALS 1; GETGLOBAL o; WITH; TRY @40; PUSH0; LOADVAR g; CALLNAME g; "
              "DROP 3; ENDTRY 1; PUSHFALSE; JMP @69; PUSHFALSE; SWAP; TRY @66; DUP; SETLOCAL 0; SWAP; POP; "
              "PUSHTRUE; SWAP; ENDWITH 1; ENDTRY 1; DROP 2; JMP @82; SINK 2; PUSHTRUE; JF @75; THROW; "
              "ENDWITH 1; JMP @8; PUSHUNDEF; RET\n");
}

TEST(Statements, BlockVariablesAreLocalAndSiblingBlocksShareSlots) {
    // LOCALS counts the slots in use at one time: a and b are never visible together, so one slot
    // serves both. After the blocks neither name is in scope, and the last a is read as a global.
    EXPECT_EQ(Compiled("{ var a = 5; } { var b = 6; } a;"),
              ".main: LOCALS 1; PUSHCONST 5; SETLOCAL 0; PUSHCONST 6; SETLOCAL 0; GETGLOBAL a\n");
}

TEST(Statements, NameUsedBeforeItsVarIsAGlobal) {
    // A name becomes local at its var, not at the start of the function. The store to the local
    // and the read for the return cancel out, leaving PUSH2 and RET, but the slot is still
    // reserved by LOCALS 1.
    EXPECT_EQ(Compiled("function f() { x = 1; var x = 2; return x; }"),
              "f: GETARG 1; ADD2; ENTER 2; LOCALS 1; PUSH1; SETGLOBAL x; PUSH2; RET\n");
}

TEST(Statements, DllImportRegistersThroughDll) {
    // The declaration becomes a plain method call with six arguments, pushed from the last to the
    // first. DROP 9 clears these six, their count, the object and the unused result.
    EXPECT_EQ(Compiled("dllimport \"k.dll\" stdcall int F(int) as G; 0;"),
              ".main: PUSHCONST \"int\"; PUSHCONST \"int\"; PUSHCONST \"stdcall\"; PUSHCONST \"G\"; "
              "PUSHCONST \"F\"; PUSHCONST \"k.dll\"; PUSHINT 6; GETGLOBAL Dll; CALLMETHOD registerFunction; "
              "DROP 9; PUSH0\n");
}

TEST(Statements, StructDeclarationAssignsItsTypeText) {
    // The type is written out while compiling, so the running script only stores one constant
    // string in the global S.
    EXPECT_EQ(Compiled("struct { int a; } S; 0;"),
              ".main: PUSHCONST \"<S type=\"struct\"><a type=\"int\"></a></S>\"; SETGLOBAL S; PUSH0\n");
}

} // namespace
} // namespace lumox::compiler::testing
