// Interpreter throughput on three small programs written with the instruction builder: a
// counting loop over locals, recursive calls (fib), and property stores and loads on an object.
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/module/code_builder.h"
#include "engine/arrays/array_record.h"
#include "engine/objects/script_object.h"
#include "engine/registry/class_registry.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace lumox;

namespace {

// for (i = 0; i < n; i++) sum = sum + i;
std::vector<std::uint8_t> CountingLoop(std::int32_t n) {
    // Local 0 is i and local 1 is sum. The sum is pushed last, as the program's result: for n =
    // 10,000,000 it is n * (n - 1) / 2 = 49,999,995,000,000, which needs a 64-bit integer.
    CodeBuilder b;
    auto top = b.label(), done = b.label();
    b.function(".main").op(OP_LOCALS, 2).op(OP_PUSH0).op(OP_SETLOCAL, 0).op(OP_PUSH0).op(OP_SETLOCAL, 1);
    b.place(top).op(OP_GETLOCAL, 0).op(OP_PUSHINT, n).op(OP_LT).jump(OP_JF, done);
    b.op(OP_GETLOCAL, 1).op(OP_GETLOCAL, 0).op(OP_ADD).op(OP_SETLOCAL, 1);
    b.op(OP_GETLOCAL, 0).op(OP_PUSH1).op(OP_ADD).op(OP_SETLOCAL, 0).jump(OP_JMP, top);
    b.place(done).op(OP_GETLOCAL, 1);
    return b.build();
}

// function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
std::vector<std::uint8_t> Fibonacci(std::int32_t n) {
    CodeBuilder b;
    auto recurse = b.label();
    // The code reads fib's n as argument slot 2, here and in both recursive calls.
    b.function("fib").prologue(1).op(OP_GETARG, 2).op(OP_PUSH2).op(OP_LT).jump(OP_JF, recurse);
    b.op(OP_GETARG, 2).op(OP_RET);
    b.place(recurse);
    // A call pushes the argument, the argument count 1 and the function, in that order; the 3
    // given to OP_SINK matches these three values. The result of fib(n - 1) waits on the stack
    // while fib(n - 2) runs, and OP_ADD takes both.
    b.op(OP_GETARG, 2).op(OP_PUSH1).op(OP_SUB).op(OP_PUSH1).sym(OP_GETGLOBAL, "fib").op(OP_CALL).op(OP_SINK, 3);
    b.op(OP_GETARG, 2).op(OP_PUSH2).op(OP_SUB).op(OP_PUSH1).sym(OP_GETGLOBAL, "fib").op(OP_CALL).op(OP_SINK, 3);
    b.op(OP_ADD).op(OP_RET);
    b.function(".main").op(OP_PUSHINT, n).op(OP_PUSH1).sym(OP_GETGLOBAL, "fib").op(OP_CALL).op(OP_SINK, 3);
    return b.build();
}

// o.a = i; o.b = o.a + o.b;  n times, on an object made by the host.
std::vector<std::uint8_t> Properties(std::int32_t n) {
    CodeBuilder b;
    auto top = b.label(), done = b.label();
    b.function(".main").op(OP_LOCALS, 1).op(OP_PUSH0).op(OP_SETLOCAL, 0);
    // o.b needs a number before the loop, since the first pass reads it before storing it.
    // OP_SETPROP takes the value pushed first and the object second. The program ends with o.b = n
    // * (n - 1) / 2, or 1,999,999,000,000 for 2,000,000 passes.
    b.op(OP_PUSH0).sym(OP_GETGLOBAL, "o").sym(OP_SETPROP, "b");
    b.place(top).op(OP_GETLOCAL, 0).op(OP_PUSHINT, n).op(OP_LT).jump(OP_JF, done);
    b.op(OP_GETLOCAL, 0).sym(OP_GETGLOBAL, "o").sym(OP_SETPROP, "a");
    b.sym(OP_GETGLOBAL, "o").sym(OP_GETPROP, "a").sym(OP_GETGLOBAL, "o").sym(OP_GETPROP, "b").op(OP_ADD);
    b.sym(OP_GETGLOBAL, "o").sym(OP_SETPROP, "b");
    b.op(OP_GETLOCAL, 0).op(OP_INC).op(OP_SETLOCAL, 0).jump(OP_JMP, top);
    b.place(done).sym(OP_GETGLOBAL, "o").sym(OP_GETPROP, "b");
    return b.build();
}

// s = ""; for (i = 0; i < n; i++) s = s + "ab";  the result is the length.
std::vector<std::uint8_t> Concatenation(std::int32_t n) {
    CodeBuilder b;
    auto top = b.label(), done = b.label();
    // Local 0 is i and local 1 is s. The string grows by two characters a pass, so 20,000 passes
    // should print 40,000.
    b.function(".main").op(OP_LOCALS, 2).op(OP_PUSH0).op(OP_SETLOCAL, 0).pushString(u"").op(OP_SETLOCAL, 1);
    b.place(top).op(OP_GETLOCAL, 0).op(OP_PUSHINT, n).op(OP_LT).jump(OP_JF, done);
    b.op(OP_GETLOCAL, 1).pushString(u"ab").op(OP_ADD).op(OP_SETLOCAL, 1);
    b.op(OP_GETLOCAL, 0).op(OP_INC).op(OP_SETLOCAL, 0).jump(OP_JMP, top);
    b.place(done).op(OP_GETLOCAL, 1).sym(OP_GETPROP, "length");
    return b.build();
}

// a = []; for (i = 0; i < n; i++) a[i] = i; then the sum of a[i].
std::vector<std::uint8_t> ArrayFillAndSum(std::int32_t n) {
    CodeBuilder b;
    auto fill = b.label(), sum = b.label(), done = b.label(), filled = b.label();
    // Local 0 keeps the array, so the loops do not look up the global for each access; local 1 is
    // i and local 2 the sum. The array must come in empty: filled from 0 upward it stays in the
    // dense block.
    b.function(".main").op(OP_LOCALS, 3).sym(OP_GETGLOBAL, "a").op(OP_SETLOCAL, 0).op(OP_PUSH0).op(OP_SETLOCAL, 1);
    b.place(fill).op(OP_GETLOCAL, 1).op(OP_PUSHINT, n).op(OP_LT).jump(OP_JF, filled);
    // The pushes are value, array, index.
    b.op(OP_GETLOCAL, 1).op(OP_GETLOCAL, 0).op(OP_GETLOCAL, 1).op(OP_SETELEM);
    b.op(OP_GETLOCAL, 1).op(OP_INC).op(OP_SETLOCAL, 1).jump(OP_JMP, fill);
    // i starts again at 0 for the second loop. For n = 200,000 the sum is 19,999,900,000.
    b.place(filled).op(OP_PUSH0).op(OP_SETLOCAL, 1).op(OP_PUSH0).op(OP_SETLOCAL, 2);
    b.place(sum).op(OP_GETLOCAL, 1).op(OP_PUSHINT, n).op(OP_LT).jump(OP_JF, done);
    b.op(OP_GETLOCAL, 2).op(OP_GETLOCAL, 0).op(OP_GETLOCAL, 1).op(OP_GETELEM).op(OP_ADD).op(OP_SETLOCAL, 2);
    b.op(OP_GETLOCAL, 1).op(OP_INC).op(OP_SETLOCAL, 1).jump(OP_JMP, sum);
    b.place(done).op(OP_GETLOCAL, 2);
    return b.build();
}

// Runs one module and prints the time per unit: 250 ms for 10,000,000 units is 25 ns each. The
// module is built before the clock starts, but all that RunModuleBytes does is timed. The result
// is read as an integer without a look at its tag, so each program has to end with an integer.
void Time(const char* name, ScriptContext& context, const std::vector<std::uint8_t>& module, double units,
          const char* unit) {
    const auto start = std::chrono::steady_clock::now();
    const int ok = RunModuleBytes(context, module.data(), module.size());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-12s %8.1f ms  %8.1f ns/%s  result %lld%s\n", name, ms, ms * 1e6 / units, unit,
                static_cast<long long>(context.engine->lastResult.as.integer), ok ? "" : "  (FAILED)");
}

} // namespace

int main() {
    static const ClassRegistry noClasses;
    ContextOptions options;
    options.registry = &noClasses;
    ScriptContext* context = CreateContext(&options);
    if (context == nullptr) return 1;
    Engine& engine = *context->engine;
    // Both globals must exist before the modules run: Properties looks up "o" and ArrayFillAndSum
    // looks up "a".
    engine.globals.cells[Intern(engine, "o")] = Value::Object(NewObject(engine));
    engine.globals.cells[Intern(engine, "a")] = Value::Array(NewArray(engine));

    Time("loop", *context, CountingLoop(10'000'000), 10'000'000, "iteration");
    // fib(n) makes 2 * F(n + 1) - 1 calls, counting the first. F(28) is 317,811, so this is
    // 635,621 calls, and the divisor is one more. The result should be 196,418.
    Time("fib(27)", *context, Fibonacci(27), 317'811 * 2, "call");
    Time("properties", *context, Properties(2'000'000), 2'000'000, "iteration");
    Time("concat 20k", *context, Concatenation(20'000), 20'000, "iteration");
    // 200,000 stores and 200,000 loads.
    Time("array 200k", *context, ArrayFillAndSum(200'000), 400'000, "access");
    DestroyContext(context);
    return 0;
}
