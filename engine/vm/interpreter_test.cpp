// Calls, frames, errors and natives, written as small programs.
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/strings/string_record.h"
#include "engine/vm/vm_test_support.h"

namespace lumox {
namespace {

using InterpreterTest = testing::VmTest;

// Slot 4 is c, after the this value, the count, a and b. With one argument that slot exists only
// through the widening done on entry, and the final SINK 3 finds the right cells only if RET has
// undone it.
TEST_F(InterpreterTest, MissingArgumentsAreUndefinedAndTheFrameUnwindsAfterWidening) {
    CodeBuilder b;
    // function third(a, b, c) { return c; }  called with one and with three arguments.
    b.function("third").prologue(3).op(OP_GETARG, 4).op(OP_RET);
    b.function(".main");
    // Arguments go on last first, then their count, then the function. The result then lies above
    // 5 cells: three arguments, the count and the cell that held the function.
    b.op(OP_PUSH3).op(OP_PUSH2).op(OP_PUSH1).op(OP_PUSH3).sym(OP_GETGLOBAL, "third").op(OP_CALL).op(OP_SINK, 5);
    b.sym(OP_SETGLOBAL, "all");
    b.op(OP_PUSH1).op(OP_PUSH1).sym(OP_GETGLOBAL, "third").op(OP_CALL).op(OP_SINK, 3);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().tag, TAG_UNDEFINED);
    EXPECT_EQ(Global("all").as.integer, 3);
}

// Point returns undefined, which lies above the new object in slot 0. SWAP brings the object up,
// and SINK 2 removes the undefined and the argument count.
TEST_F(InterpreterTest, NewMakesAnObjectWhosePrototypeIsTheFunctionsPropertyObject) {
    CodeBuilder b;
    // function Point() { this.x = 7; }  p = new Point(); p.x
    b.function("Point").prologue(0).op(OP_PUSHINT, 7).op(OP_GETARG, 0).sym(OP_SETPROP, "x").op(OP_PUSHUNDEF).op(OP_RET);
    b.function(".main").op(OP_PUSH0).sym(OP_GETGLOBAL, "Point").op(OP_NEW).op(OP_SWAP).op(OP_SINK, 2);
    b.sym(OP_GETPROP, "x");
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 7);
}

// f calls itself without a stopping condition, so the error is raised many frames below the try.
// The caught text is the top cell when the run ends and becomes the result; the stack check shows
// that the abandoned frames left nothing behind.
TEST_F(InterpreterTest, StackOverflowIsCaughtByAScriptTryWithItsText) {
    CodeBuilder b;
    b.function("f").prologue(0).op(OP_PUSH0).sym(OP_GETGLOBAL, "f").op(OP_CALL).op(OP_RET);
    auto caught = b.label();
    b.function(".main").jump(OP_TRY, caught).op(OP_PUSH0).sym(OP_GETGLOBAL, "f").op(OP_CALL);
    b.op(OP_ENDTRY, 1).op(OP_END);
    b.place(caught);
    ASSERT_EQ(Run(b), 1) << Error();
    ASSERT_EQ(Result().tag, TAG_STRING);
    EXPECT_EQ(StringToAnsi(Result()), "Runtime error: stack overflow");
    EXPECT_EQ(engine->stackTop, engine->stackBase());
}

// The thrown value's own text becomes the error, without the "Runtime error: " prefix that a
// built-in failure such as a stack overflow carries.
TEST_F(InterpreterTest, ThrowOutsideAnyTryFailsWithTheValueAsText) {
    CodeBuilder b;
    b.function(".main").pushString(u"x").op(OP_THROW);
    EXPECT_EQ(Run(b), 0);
    EXPECT_EQ(Error(), "x");
    EXPECT_EQ(engine->stackTop, engine->stackBase());
}

// The 1 lies above the stack top saved by TRY, so the catch keeps it while the cells of the call
// are dropped.
TEST_F(InterpreterTest, ThrowInsideACalleeReachesTheCallersTry) {
    CodeBuilder b;
    b.function("thrower").prologue(0).pushInteger(42).op(OP_THROW);
    auto caught = b.label();
    b.function(".main").op(OP_PUSH1).jump(OP_TRY, caught).op(OP_PUSH0).sym(OP_GETGLOBAL, "thrower").op(OP_CALL);
    b.op(OP_ENDTRY, 1).op(OP_END);
    b.place(caught).op(OP_ADD);  // the 1 pushed before TRY plus the caught 42
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 43);
}

// DELELEM must replace its two operands with a single cell. If it left an extra one, SWAP would
// not bring the 3 to the top.
TEST_F(InterpreterTest, DelElemOnANumberLeavesOneUndefinedCell) {
    CodeBuilder b;
    b.function(".main").op(OP_PUSH3).op(OP_PUSH2).op(OP_PUSH1).op(OP_DELELEM).op(OP_SWAP);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 3);  // [3, undefined] swapped: 3 on top
}

// Reading the missing global gives the one warning; TYPEOF works on the pushed undefined and adds
// none.
TEST_F(InterpreterTest, UndefinedGlobalWarnsAndTypeofNames) {
    CodeBuilder b;
    b.function(".main").sym(OP_GETGLOBAL, "nowhere").op(OP_TYPEOF);
    ASSERT_EQ(Run(b), 1);
    EXPECT_EQ(StringToAnsi(Result()), "undefined");
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], "Warning: using undefined variable \"nowhere\"");
}

// INC and ADD2 on a cell without payload leave it as it is: an undefined stored into a global
// and read back still names that global in the warning.
TEST_F(InterpreterTest, PayloadArithmeticOnUndefinedKeepsTheGlobalsName) {
    CodeBuilder b;
    b.function(".main").op(OP_PUSHUNDEF).op(OP_INC).op(OP_ADD2).sym(OP_SETGLOBAL, "bumped");
    b.sym(OP_GETGLOBAL, "bumped").op(OP_PUSHNULL).op(OP_INC).op(OP_EQ);
    ASSERT_EQ(Run(b), 1) << Error();
    // Had the two instructions counted, the payload would now be 3.
    EXPECT_EQ(Global("bumped").as.integer, 0);
    EXPECT_EQ(Result().tag, TAG_BOOLEAN);
    EXPECT_EQ(Result().as.boolean, 1u);  // undefined == null, payloads untouched
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], "Warning: using undefined variable \"bumped\"");
}

// Loading succeeds with nothing to run, and the function can then be called by name from the host.
TEST_F(InterpreterTest, ModuleWithoutMainBindsItsFunctions) {
    CodeBuilder b;
    b.function("one").prologue(0).op(OP_PUSH1).op(OP_RET);
    ASSERT_EQ(Run(b), 1);
    EXPECT_EQ(Global("one").tag, TAG_FUNCTION);
    ASSERT_EQ(CallByName(*engine, "one", 0, nullptr), 1) << Error();
    EXPECT_EQ(Result().as.integer, 1);
}

// Both modules call their function @F_0, yet the second .main yields 20. The references inside a
// module must therefore follow the renumbering, and the first module's function must remain
// reachable as @F_0.
TEST_F(InterpreterTest, AnonymousFunctionsOfTwoModulesGetSeparateNumbers) {
    for (std::int64_t value : {10, 20}) {
        CodeBuilder b;
        b.function("@F_0").prologue(0).pushInteger(value).op(OP_RET);
        b.function(".main").op(OP_PUSH0).sym(OP_GETGLOBAL, "@F_0").op(OP_CALL).op(OP_SINK, 2);
        ASSERT_EQ(Run(b), 1) << Error();
        EXPECT_EQ(Result().as.integer, value);
    }
    EXPECT_EQ(engine->anonymousFunctionCounter, 2u);
    ASSERT_EQ(CallByName(*engine, "@F_0", 0, nullptr), 1);
    EXPECT_EQ(Result().as.integer, 10);
    ASSERT_EQ(CallByName(*engine, "@F_1", 0, nullptr), 1);
    EXPECT_EQ(Result().as.integer, 20);
}

// A native that calls its argument back through CallValue and returns what CallValue returned.
void CallBack(Engine& engine, NativeClass*, void*, Value& result, Value* args) {
    // One cell holding 0 means a call without arguments. The callee is args[1], the first argument
    // given by the script.
    const Value cells[1] = {Value::Integer(0)};
    const int ok = CallValue(engine, nullptr, args[1], 1, cells);
    result = Value::Integer(ok);
}

// The uncaught throw ends only the nested run: the native sees 0, and the outer program goes on to
// its second call, which gives 1. Each SINK 3 removes the argument, the count and the cell that
// held the native function.
TEST_F(InterpreterTest, NativeCallbackSeesAFailureWhenTheScriptThrows) {
    BindGlobalFunction(*engine, "callBack", &CallBack);
    CodeBuilder b;
    b.function("thrower").prologue(0).pushString(u"boom").op(OP_THROW);
    b.function("fine").prologue(0).op(OP_PUSH2).op(OP_RET);
    b.function(".main");
    b.sym(OP_GETGLOBAL, "thrower").op(OP_PUSH1).sym(OP_GETGLOBAL, "callBack").op(OP_CALL).op(OP_SINK, 3);
    b.sym(OP_SETGLOBAL, "first");
    b.sym(OP_GETGLOBAL, "fine").op(OP_PUSH1).sym(OP_GETGLOBAL, "callBack").op(OP_CALL).op(OP_SINK, 3);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Global("first").as.integer, 0);
    EXPECT_EQ(Result().as.integer, 1);
}

// Shared by the whole test program, so a test that reads it must reset it first.
int destroyed = 0;
void CountDestroy(NativeClass*, void* instance) {
    if (instance != nullptr) ++destroyed;
}

// The null supplies the operand cell that DELGLOBAL overwrites with its result. The collection at
// the end checks that the handle, already destroyed by the delete, does not have its destroy
// called a second time.
TEST_F(InterpreterTest, DeleteOfAGlobalHoldingANativeDestroysItOnce) {
    NativeClass* cls = NewClass(*engine);
    cls->destroy = &CountDestroy;
    static int instance;
    Value object;
    WrapInstance(*engine, object, cls, &instance);
    Global("thing") = object;
    destroyed = 0;
    CodeBuilder b;
    b.function(".main").op(OP_PUSHNULL).sym(OP_DELGLOBAL, "thing");
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Global("thing").tag, TAG_UNDEFINED);
    Collect(*engine);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(InterpreterTest, ReturnLeavesTheTryFramesOfItsFunction) {
    CodeBuilder b;
    // The callee returns from inside a try without ENDTRY; a later throw must reach main's try.
    auto inner = b.label();
    b.function("leaky").prologue(0).jump(OP_TRY, inner).op(OP_PUSH1).op(OP_RET);
    b.place(inner).op(OP_PUSHTRUE).sym(OP_SETGLOBAL, "staleCatch").op(OP_RET);
    auto outer = b.label();
    // The call leaves three cells, the result, the cell that held the function and the count, and
    // DROP 3 removes them all.
    b.function(".main").jump(OP_TRY, outer).op(OP_PUSH0).sym(OP_GETGLOBAL, "leaky").op(OP_CALL).op(OP_DROP, 3);
    // If the callee's try frame were still open, this throw would resume at its inner label and
    // set staleCatch instead of arriving here with the 9.
    b.pushInteger(9).op(OP_THROW).place(outer);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 9);
    EXPECT_EQ(Global("staleCatch").tag, TAG_UNDEFINED);
}

// Once the global is overwritten it no longer keeps the function alive, but the POP, the 5 and the
// RET are still to be read from its code after the collection.
TEST_F(InterpreterTest, RunningCodeSurvivesWhenItsGlobalIsReplaced) {
    engine->heap.stress = true;
    CodeBuilder b;
    // function f() { f = 0; "a" + "b"; return 5; }  (the concatenation collects in stress mode)
    b.function("f").prologue(0).op(OP_PUSH0).sym(OP_SETGLOBAL, "f").pushString(u"a").pushString(u"b").op(OP_ADD);
    b.op(OP_POP).pushInteger(5).op(OP_RET);
    b.function(".main").op(OP_PUSH0).sym(OP_GETGLOBAL, "f").op(OP_CALL).op(OP_SINK, 2);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 5);
}

// The line is put in front of a complete module, newline included, and the loader must still find
// the module after it and run it to the usual result.
TEST_F(InterpreterTest, InterpreterLineIsSkippedBeforeTheMagic) {
    CodeBuilder b;
    b.function(".main").op(OP_PUSH2);
    std::vector<std::uint8_t> bytes = b.build();
    const std::string line = "#!/usr/bin/lumox\n";
    bytes.insert(bytes.begin(), line.begin(), line.end());
    ASSERT_EQ(RunBytes(bytes), 1);
    EXPECT_EQ(Result().as.integer, 2);
}

} // namespace
} // namespace lumox
