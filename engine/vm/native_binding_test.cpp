// Native classes seen from scripts: class slots, the fallbacks of Part 1.4's rules, with-objects,
// enumeration, the debug hook and the engine-level calls.
#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/context/engine_calls.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"
#include "engine/vm/vm_test_support.h"

namespace lumox {
namespace {

// A class whose invoke answers "twice" (argument times two) and whose property answers "size".
struct Counter {
    // The starting value the tests build on when they read a Counter that nobody has stored to, as
    // in 42 + 3 = 45.
    std::int64_t size = 3;
};
// Runs on across the tests of the process, so a test that checks it sets it to zero first.
int destroyedCounters = 0;

// Returns 1 when it has answered and 0 to let the lookup go on to own properties and the class
// prototype.
int CounterInvoke(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value* args) {
    if (instance == nullptr || method != Intern(engine, "twice")) return 0;
    // args[0] is the argument count and args[1] the first argument: 21 gives 42, and a call
    // without arguments gives -1 without reading args[1].
    result = Value::Integer(args[0].as.integer >= 1 ? args[1].as.integer * 2 : -1);
    return 1;
}
// One slot serves both directions through `cell`: a read fills it, a store takes the new size from
// it. Any other name gets 0, which sends the engine on to its fallbacks.
int CounterProperty(Engine& engine, NativeClass*, void* instance, SymbolId id, int mode, Value& cell) {
    if (instance == nullptr || id != Intern(engine, "size")) return 0;
    auto* counter = static_cast<Counter*>(instance);
    if (mode == PROPERTY_GET) cell = Value::Integer(counter->size);
    else counter->size = cell.as.integer;
    return 1;
}
// A negative count (array literals) means that -count cells are elements: the counter's size.
void CounterConstruct(Engine& engine, NativeClass* cls, Value* args, Value& result) {
    // Ownership passes to the wrapped handle; CounterDestroy is the counterpart that deletes it.
    auto* counter = new Counter();
    // With elements 30 and 20 pushed in that order the count is -2, so this reads args[2], the
    // cell pushed first, and size becomes 30.
    if (args[0].as.integer < 0) counter->size = args[-args[0].as.integer].as.integer;
    WrapInstance(engine, result, cls, counter);
}
void CounterDestroy(NativeClass*, void* instance) {
    // Leaves before the tally, so destroyedCounters counts real Counter objects only.
    if (instance == nullptr) return;
    ++destroyedCounters;
    delete static_cast<Counter*>(instance);
}

// Gives each test a fresh context in which the global "Counter" is a native class with all four
// slots filled.
class NativeBindingTest : public testing::VmTest {
protected:
    void SetUp() override {
        // Must come first: the base creates the context and sets `engine`, which the rest of this
        // method uses.
        VmTest::SetUp();
        counterClass = NewClass(*engine);
        counterClass->invoke = &CounterInvoke;
        counterClass->property = &CounterProperty;
        counterClass->construct = &CounterConstruct;
        counterClass->destroy = &CounterDestroy;
        BindClassObject(*engine, "Counter", counterClass);
    }
    // c = new Counter()
    static void NewCounter(CodeBuilder& b, std::string_view global) {
        // PUSH0 is the argument count. SWAP brings the new object above the constructor's result,
        // and SINK 2 drops the two cells beneath it, so SETGLOBAL stores the object and the stack
        // ends as it began.
        b.op(OP_PUSH0).sym(OP_GETGLOBAL, "Counter").op(OP_NEW).op(OP_SWAP).op(OP_SINK, 2).sym(OP_SETGLOBAL, global);
    }
    NativeClass* counterClass = nullptr;
};

TEST_F(NativeBindingTest, InvokeAndPropertyAnswerFirst) {
    CodeBuilder b;
    b.function(".main");
    NewCounter(b, "c");
    // Arguments are pushed first, then the count, then the object. SINK takes the number of
    // arguments plus two, here 3, which leaves only the 42.
    b.pushInteger(21).op(OP_PUSH1).sym(OP_GETGLOBAL, "c").sym(OP_CALLMETHOD, "twice").op(OP_SINK, 3);
    b.sym(OP_GETGLOBAL, "c").sym(OP_GETPROP, "size").op(OP_ADD);  // 42 + 3
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 45);
}

// NEW with count -2 hands the constructor both elements, and size becomes the first one pushed.
// The four cells sunk are the two elements, the count and the constructor's result.
TEST_F(NativeBindingTest, NewTakesANegativeCountAsThatManyElements) {
    CodeBuilder b;
    b.function(".main").pushInteger(30).pushInteger(20).op(OP_PUSHINT, -2).sym(OP_GETGLOBAL, "Counter").op(OP_NEW);
    b.op(OP_SWAP).op(OP_SINK, 4).sym(OP_GETPROP, "size");
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 30);
    CodeBuilder call;
    // CallCount refuses a negative count unless its caller allows it, so the same kind of count
    // under CALL faults and the run returns 0.
    call.function(".main").op(OP_PUSHINT, -1).sym(OP_GETGLOBAL, "Counter").op(OP_CALL);
    EXPECT_EQ(Run(call), 0) << "only NEW takes a negative count";
}

// Two instances tell the two fallbacks apart: "extra" belongs to a alone, while "greet", stored on
// the class object, is found through b. The sum is 5 + 1 = 6, and reading b.extra yields undefined
// with the single warning.
TEST_F(NativeBindingTest, UnknownNamesFallBackToOwnPropertiesAndTheClassPrototype) {
    CodeBuilder b;
    b.function("hello").prologue(0).pushInteger(5).op(OP_RET);
    b.function(".main");
    NewCounter(b, "a");
    NewCounter(b, "b");
    b.op(OP_PUSH1).sym(OP_GETGLOBAL, "a").sym(OP_SETPROP, "extra");            // own property of a
    b.sym(OP_GETGLOBAL, "hello").sym(OP_GETGLOBAL, "Counter").sym(OP_SETPROP, "greet");  // class prototype
    b.op(OP_PUSH0).sym(OP_GETGLOBAL, "b").sym(OP_CALLMETHOD, "greet").op(OP_SINK, 2);     // 5, inherited
    b.sym(OP_GETGLOBAL, "a").sym(OP_GETPROP, "extra").op(OP_ADD);                         // + 1
    b.sym(OP_GETGLOBAL, "b").sym(OP_GETPROP, "extra").sym(OP_SETGLOBAL, "missing");
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 6);
    EXPECT_EQ(Global("missing").tag, TAG_UNDEFINED);
    EXPECT_EQ(sink.texts, std::vector<std::string>{"Warning: using undefined property \"extra\""});
}

TEST_F(NativeBindingTest, AClassWithoutPropertySlotRefusesStores) {
    // The class is already bound here, but the slot is looked at when a property is accessed, so
    // clearing it now is enough.
    counterClass->property = nullptr;
    CodeBuilder b;
    b.function(".main");
    NewCounter(b, "c");
    // Without a property slot the store is dropped with a warning and creates no own property. The
    // run still succeeds, and the unknown method then yields undefined with a second warning.
    b.op(OP_PUSH1).sym(OP_GETGLOBAL, "c").sym(OP_SETPROP, "extra");
    b.op(OP_PUSH0).sym(OP_GETGLOBAL, "c").sym(OP_CALLMETHOD, "nothing").op(OP_SINK, 2);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().tag, TAG_UNDEFINED);
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"Warning: using undefined property \"extra\"",
                                                    "Warning: unknown method \"nothing\""}));
}

TEST_F(NativeBindingTest, DeletedNativeIsDestroyedAtOnceAndLaterMethodsWarn) {
    // Earlier tests may have destroyed counters of their own.
    destroyedCounters = 0;
    CodeBuilder b;
    b.function(".main");
    NewCounter(b, "o");
    b.op(OP_PUSHNULL).sym(OP_DELGLOBAL, "o").op(OP_POP);
    b.op(OP_PUSH0).sym(OP_GETGLOBAL, "o").sym(OP_CALLMETHOD, "toString").op(OP_SINK, 2);
    ASSERT_EQ(Run(b), 1) << Error();
    // Checked before any explicit collection, to show that the delete itself ran the destroy slot.
    EXPECT_EQ(destroyedCounters, 1);
    EXPECT_EQ(sink.texts.back(), "Warning: unknown method \"toString\"");
    // A collection must not destroy the instance again; a tally of 2 would mean a double delete.
    Collect(*engine);
    EXPECT_EQ(destroyedCounters, 1);
}

// While c is the with-object, "size" and "twice" resolve through its class slots: 3 + 20 = 23. The
// store of 9 reaches the native instance through the property slot, and "fresh", which that slot
// refuses and no prototype holds, becomes a global.
TEST_F(NativeBindingTest, WithObjectsAreSearchedBeforeGlobals) {
    CodeBuilder b;
    b.function("scoped").prologue(0).sym(OP_GETGLOBAL, "c").op(OP_WITH);
    b.sym(OP_LOADVAR, "size");                                // 3, from the native
    b.pushInteger(10).op(OP_PUSH1).sym(OP_GETGLOBAL, "nobody").sym(OP_CALLNAME, "twice").op(OP_SINK, 3);  // 20
    b.op(OP_ADD).op(OP_PUSHINT, 9).sym(OP_SETVAR, "size");   // stored through the class
    b.op(OP_PUSHINT, 4).sym(OP_SETVAR, "fresh");              // nobody has it: a global
    b.op(OP_ENDWITH, 1).op(OP_RET);
    b.function(".main");
    NewCounter(b, "c");
    b.op(OP_PUSH0).sym(OP_GETGLOBAL, "scoped").op(OP_CALL).op(OP_SINK, 2);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 23);
    EXPECT_EQ(static_cast<Counter*>(Global("c").as.native->instance)->size, 9);
    EXPECT_EQ(Global("fresh").as.integer, 4);
}

// ENUM leaves two cells, the found flag on top and the item below it, so the flag is stored or
// popped first. It leaves both even when the index is past the end, as index 2 is for "AB".
TEST_F(NativeBindingTest, EnumerationStepsThroughStringsArraysAndObjects) {
    CodeBuilder b;
    b.function(".main");
    b.pushString(u"AB").op(OP_PUSH1).op(OP_ENUM).sym(OP_SETGLOBAL, "foundChar").sym(OP_SETGLOBAL, "ch");
    b.pushString(u"AB").op(OP_PUSH2).op(OP_ENUM).sym(OP_SETGLOBAL, "foundPast").op(OP_POP);
    ASSERT_EQ(Run(b), 1) << Error();
    // A string's item is the character code as an integer, not a one-character string.
    EXPECT_EQ(Global("ch").as.integer, 'B');
    EXPECT_EQ(Global("foundChar").as.boolean, 1u);
    EXPECT_EQ(Global("foundPast").as.boolean, 0u);

    ScriptObject* object = NewObject(*engine);
    ObjectPut(*engine, object, Intern(*engine, "key"), Value::Integer(1));
    // Makes the object reachable from the script, since the program below can only name it as a
    // global.
    Global("obj") = Value::Object(object);
    CodeBuilder c;
    c.function(".main").sym(OP_GETGLOBAL, "obj").op(OP_PUSH0).op(OP_ENUM).op(OP_POP);
    ASSERT_EQ(Run(c), 1) << Error();
    // For an object the item is the property's name, not its value 1; the POP removed the flag
    // above it.
    EXPECT_EQ(StringToAnsi(Result()), "key");
}

TEST_F(NativeBindingTest, ArgumentsAreReachableThroughSlots) {
    CodeBuilder b;
    // function f() { return slot(3) } with three arguments: the second one.
    b.function("f").prologue(0).op(OP_PUSH3).op(OP_GETSLOT).op(OP_PUSHINT, 40).op(OP_GETSLOT).sym(OP_SETGLOBAL, "far").op(OP_RET);
    // Arguments are pushed last to first, so f receives (1, 2, 3). Slot 2 is the first argument
    // and slot 3 the second, hence the result 2; slot 40 lies beyond what was passed.
    b.function(".main").op(OP_PUSH3).op(OP_PUSH2).op(OP_PUSH1).op(OP_PUSH3).sym(OP_GETGLOBAL, "f").op(OP_CALL).op(OP_SINK, 5);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 2);
    // A global nobody has set reads as undefined too, so `far` gets a value first; only the second
    // run's own store can turn it back.
    Global("far") = Value::Integer(1);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Global("far").tag, TAG_UNDEFINED);
}

// The engine passes hookData back as `data`, here the test's local variable; the non-zero return
// is what stops the script.
int HookBreak(int reason, void* data) {
    *static_cast<int*>(data) = reason;
    return 7;
}

TEST_F(NativeBindingTest, DebugHookBreaksAtACollectionPoint) {
    int reason = 0;
    engine->vm.hook = &HookBreak;
    engine->vm.hookData = &reason;
    // Stress mode is there so that one short concatenation is enough to reach a collection point,
    // where the hook is called with reason 2. Its return value 7 then appears in the error text.
    engine->heap.stress = true;
    CodeBuilder b;
    b.function(".main").pushString(u"a").pushString(u"b").op(OP_ADD);
    EXPECT_EQ(Run(b), 0);
    EXPECT_EQ(Error(), "Runtime error: hook break 7");
    EXPECT_EQ(reason, 2);
}

TEST_F(NativeBindingTest, ABudgetEndsEndlessLoopsAndHalt) {
    engine->vm.budget = 1000;
    CodeBuilder loop;
    auto top = loop.label();
    // A jump to its own label counts as a backward jump, so each round uses up budget. With the
    // default of 0, meaning unlimited, this run would not end.
    loop.function(".main").place(top).jump(OP_JMP, top);
    EXPECT_EQ(Run(loop), 0);
    EXPECT_EQ(Error(), "Runtime error: execution budget exhausted");
    CodeBuilder halt;
    halt.function(".main").op(OP_HALT);
    EXPECT_EQ(Run(halt), 0);
}

// An ActiveXObject instance answers o[k] through its method Item.
int ItemInvoke(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value* args) {
    // Answers only for exactly one argument, the index.
    if (instance == nullptr || method != Intern(engine, "Item") || args[0].as.integer != 1) return 0;
    // The added 100 shows that the result came from here and that the index arrived as the first
    // argument: 3 gives 103.
    result = Value::Integer(args[1].as.integer + 100);
    return 1;
}

TEST_F(NativeBindingTest, ElementsOfAutomationObjectsAreItsItems) {
    NativeClass* automation = NewClass(*engine);
    automation->invoke = &ItemInvoke;
    BindClassObject(*engine, "ActiveXObject", automation);
    // Static because the handle keeps its address until TearDown destroys the context, after the
    // test body has returned.
    static int instance;
    WrapInstance(*engine, Global("ax"), automation, &instance);
    // The class is recognised by the name it was bound under; another native class and a plain
    // integer must both be refused.
    EXPECT_TRUE(IsInstanceOf(*engine, Global("ax"), "ActiveXObject"));
    EXPECT_FALSE(IsInstanceOf(*engine, Global("Counter"), "ActiveXObject"));
    EXPECT_FALSE(IsInstanceOf(*engine, Value::Integer(1), "ActiveXObject"));
    CodeBuilder b;
    b.function(".main").sym(OP_GETGLOBAL, "ax").op(OP_PUSH3).op(OP_GETELEM);
    b.sym(OP_GETGLOBAL, "Counter").op(OP_PUSH3).op(OP_GETELEM).op(OP_POP);  // other natives: undefined
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(Result().as.integer, 103);
}

TEST_F(NativeBindingTest, EngineLevelCallsReportWhatTheyCouldNotCall) {
    EXPECT_EQ(CallByName(*engine, "absent", 0, nullptr), 0);
    // Warnings land in the error buffer too, so Error() shows the latest one although no script
    // ran.
    EXPECT_EQ(Error(), "Warning: call a undefined function");
    ScriptObject* object = NewObject(*engine);
    EXPECT_EQ(CallMethod(*engine, Value::Object(object), "nothing", 0, nullptr), 0);
    EXPECT_EQ(Error(), "Warning: unknown method \"nothing\"");
    ASSERT_EQ(ConstructByName(*engine, "Counter", 0, nullptr), 1);
    ASSERT_EQ(Result().tag, TAG_NATIVE);
    // A copy, because Result() refers to lastResult, which the next call overwrites.
    const Value counter = Result();
    // The host lays out the cells as a script call would: the count 1, then the argument 8. The 2
    // passed below is the number of cells, not of arguments.
    const Value cells[2] = {Value::Integer(1), Value::Integer(8)};
    ASSERT_EQ(CallMethod(*engine, counter, "twice", 2, cells), 1);
    EXPECT_EQ(Result().as.integer, 16);
    EXPECT_EQ(ConstructByName(*engine, "absent", 0, nullptr), 0);
}

TEST_F(NativeBindingTest, EverythingStaysReachableUnderTheStressCollector) {
    engine->heap.stress = true;
    CodeBuilder b;
    // function join(a, b) { return a + "-" + b; }  s = join(join("x", "y"), new Counter().size)
    b.function("join").prologue(2).op(OP_GETARG, 2).pushString(u"-").op(OP_ADD).op(OP_GETARG, 3).op(OP_ADD).op(OP_RET);
    b.function(".main");
    b.op(OP_PUSH0).sym(OP_GETGLOBAL, "Counter").op(OP_NEW).op(OP_SWAP).op(OP_SINK, 2).sym(OP_GETPROP, "size");
    // The size 3 pushed above stays on the stack as the outer call's second argument while the
    // inner join runs, so it and the partial strings must survive each collection. The inner call
    // gives "x-y", the outer "x-y-3".
    b.pushString(u"y").pushString(u"x").op(OP_PUSH2).sym(OP_GETGLOBAL, "join").op(OP_CALL).op(OP_SINK, 4);
    b.op(OP_PUSH2).sym(OP_GETGLOBAL, "join").op(OP_CALL).op(OP_SINK, 4);
    // Works on a copy and pops the outcome, so the joined string is again on top as the run's
    // result.
    b.op(OP_DUP).op(OP_TYPEOF).op(OP_POP);
    ASSERT_EQ(Run(b), 1) << Error();
    EXPECT_EQ(StringToAnsi(Result()), "x-y-3");
}

} // namespace
} // namespace lumox
