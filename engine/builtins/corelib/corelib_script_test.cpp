// The global functions and the classes Object, Function, Boolean and Number end to end: each case
// is script text compiled and run in a fresh context, checked by what it traces.
#include "engine/builtins/corelib/corelib_classes.h"
#include "engine/compiler/compiler.h"
#include "engine/context/script_context.h"
#include "engine/core/engine.h"
#include "engine/core/trace_sink.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"
#include "engine/testing/joined_trace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lumox {
namespace {

// The trace output of a script, or "run failed: <error buffer>".
std::string RunScript(const std::string& script) {
    compiler::InstallCompiler();
    // Only the corelib slots are filled, so case scripts cannot count on Array, String or RegExp.
    ClassRegistry registry;
    FillCorelibEntries(registry);
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* context = CreateContext(&options);
    // Returned as text, so a failed creation shows up as a mismatch in the caller's comparison.
    if (context == nullptr) return "no context";
    testing::JoinedTrace sink;
    context->engine->traceSink = &sink;
    const int ran = RunText(*context, script.c_str());
    // Copied before the context is destroyed, because the error buffer belongs to its engine. When
    // the run fails, the lines traced so far are left out.
    std::string output = ran == 1 ? sink.lines : "run failed: " + std::string(context->engine->errorBuffer);
    // The sink is a local of this function, so the engine must let go of it before teardown.
    context->engine->traceSink = nullptr;
    DestroyContext(context);
    return output;
}

// The expected text is exact: traces are joined by a newline with none at the end, so two calls
// read as "x\nundefined".
struct Case {
    const char* script;
    const char* trace;
};

// Each script gets a context of its own, so a global that one case overwrites, such as NaN, cannot
// affect the next. A mismatch is reported with its script and the remaining cases still run.
void ExpectTraces(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) EXPECT_EQ(RunScript(c->script), c->trace) << c->script;
}
// Needs a real array, since std::end takes the length from its type.
#define EXPECT_TRACES(cases) ExpectTraces(std::begin(cases), std::end(cases))

// Without a radix the prefix decides: '0x1A' is 16 + 10 = 26 and '017' is octal, 8 + 7 = 15, but
// 17 with radix 10. Radix 37 gives NaN, and 2.9 is cut to 2, so '11' is 3. 9223372036854775808 is
// one above the largest 64-bit integer and must come back as a floating-point number. parseFloat
// gives 0 for empty text but NaN for 'x'.
TEST(CorelibScripts, ParseIntAndParseFloat) {
    const Case cases[] = {
        {"trace(parseInt('0x1A'), ' ', parseInt('017'), ' ', parseInt('017', 10), ' ', parseInt('  -12px'));",
         "26 15 17 -12"},
        {"trace(parseInt('abc'), ' ', parseInt('ff', 16), ' ', parseInt(), ' ', parseInt('z', 37));", "NaN 255 NaN NaN"},
        {"var d = parseInt('9223372036854775808'); trace(typeof d, ' ', d == 9223372036854775807 + 1.0);",
         "number true"},
        {"trace(parseInt(' 12', 0), ' ', parseInt(255.9), ' ', parseInt('11', 2.9), ' ', parseInt('0x10', 16));",
         "12 255 3 16"},
        {"trace(parseFloat('3.25abc'), ' ', parseFloat('12') / 5, ' ', parseFloat(''), ' ', parseFloat('x'));",
         "3.25 2.4 0 NaN"},
        {"trace(parseFloat('0x10'), ' ', parseFloat('010'), ' ', parseFloat());", "16 8 NaN"},
    };
    EXPECT_TRACES(cases);
}

// '1e999' is too large for a double and becomes infinite, hence false. Without an argument both
// tests give undefined, not a boolean. NaN is an ordinary global that a script can overwrite.
TEST(CorelibScripts, NumberTestsAndGlobalValues) {
    const Case cases[] = {
        {"trace(isFinite('1e999'), isFinite(5), isFinite(1.5), isFinite(NaN), isFinite(Infinity), isFinite());",
         "falsetruetruefalsefalseundefined"},
        {"trace(isNaN('abc'), isNaN(7), isNaN(NaN), isNaN('7'), isNaN());", "truefalsetruefalseundefined"},
        {"trace(NaN, ' ', Infinity, ' ', -Infinity); NaN = 3; trace(NaN);", "NaN 1.#INF -1.#INF\n3"},
    };
    EXPECT_TRACES(cases);
}

// escape writes units up to 0xFF as %XX and larger ones as %uXXXX, while the URI functions encode
// UTF-8, so \xe4 becomes %C3%A4. unescape leaves a malformed %zz as it is, and escaping that again
// turns its percent sign into %25. decodeURI keeps %2F because a slash is reserved. A lone %E4 or
// a lone surrogate traces a message and gives undefined; the pair D83D DE00 is one character and
// must survive the round trip.
TEST(CorelibScripts, EscapeAndUri) {
    const Case cases[] = {
        // Characters beyond ANSI are made with unescape, the script text being ANSI.
        {"trace(escape('a b\xe9' + unescape('%u20AC')), ' ', escape(), '|', unescape('%41%zz'), ' ', unescape());",
         "a%20b%E9%u20AC |A%zz undefined"},
        {"trace(escape(unescape('%u20AC%41%zz')), ' ', escape(12));", "%u20ACA%25zz 12"},
        {"trace(encodeURIComponent('a b/\xe4'), ' ', encodeURI('a b/\xe4#'));", "a%20b%2F%C3%A4 a%20b/%C3%A4#"},
        {"trace(decodeURI('%2F%41'), ' ', decodeURIComponent('%2F'), ' ', decodeURI());", "%2FA / undefined"},
        {"trace(typeof decodeURIComponent('%E4'));", "Invalid URI string\nundefined"},
        {"trace(typeof encodeURI(unescape('%uD800')));", "Invalid URI string\nundefined"},
        {"var s = unescape('x %E4%u20AC%uD83D%uDE00?'); trace(decodeURIComponent(encodeURIComponent(s)) == s);",
         "true"},
    };
    EXPECT_TRACES(cases);
}

// A call without arguments still writes an empty line. The inner trace runs while the outer one's
// argument is evaluated, so its line comes first.
TEST(CorelibScripts, TraceWritesItsArgumentsAsOneLine) {
    const Case cases[] = {
        {"trace(); trace(1, 'a', true, 2.5); trace('b');", "\n1atrue2.5\nb"},
        {"trace(typeof trace('x'));", "x\nundefined"},
    };
    EXPECT_TRACES(cases);
}

// Primitives come back unwrapped, so typeof new Object(5) is "number", and an object comes back as
// itself. A script's own toString wins over the class's, in a direct call and in string
// concatenation.
TEST(CorelibScripts, Object) {
    const Case cases[] = {
        {"var o = Object(); var p = new Object(null); trace(typeof o, typeof p, o == p);", "objectobjectfalse"},
        {"trace(Object(5), ' ', typeof new Object(5), ' ', typeof Object('s'));", "5 number string"},
        {"var o = {a: 1}; trace(new Object(o) == o, Object(o) == o);", "truetrue"},
        {"var o = {}; trace(o.toString(), ' ', o.valueOf() == o, ' ', o.toSource());", "[object Object] true undefined"},
        {"trace(Object.toString(), ' ', Object.valueOf() == Object, ' ', Object.toSource());",
         "[type Function] true new Object()"},
        {"function mine() { return 'mine'; } var o = {}; o.toString = mine; trace(o.toString(), ' ', '' + o);",
         "mine mine"},
    };
    EXPECT_TRACES(cases);
}

// The last string is the body and those before it are parameter names. A body that does not
// compile gives null, whose typeof is "object". Calling Function without new only traces a warning
// and gives undefined.
TEST(CorelibScripts, Function) {
    const Case cases[] = {
        {"var f = new Function('a', 'b', 'return a + b;'); trace(f(2, 3), ' ', typeof f);", "5 function"},
        {"var f = new Function('return 7;'); trace(f());", "7"},
        {"var f = new Function('a', 5, 'return a;'); trace(f(4));", "4"},  // non-strings are skipped
        {"var f = new Function('return ;;; +'); trace(typeof f, ' ', f == null);", "object true"},
        {"function g() {} trace(g.toString(), ' ', g.valueOf() == g, ' ', Function.valueOf() == Function);",
         "[object Function] true true"},
        {"trace(typeof Function('return 1;'));", "Warning: call a undefined function\nundefined"},
    };
    EXPECT_TRACES(cases);
}

using ContextPointer = std::unique_ptr<ScriptContext, void (*)(ScriptContext*)>;

// The owning pointer destroys the context even when a failed ASSERT leaves the test early, and it
// skips the deleter when creation returned null. The registry and options end with this function,
// so the context must not need them later.
ContextPointer CorelibContext() {
    compiler::InstallCompiler();
    ClassRegistry registry;
    FillCorelibEntries(registry);
    ContextOptions options;
    options.registry = &registry;
    return ContextPointer(CreateContext(&options), DestroyContext);
}

// The outer script still succeeds: the failed eval yields undefined and leaves its message in the
// error buffer. Only the start of the message is compared, so the rest of its wording is free to
// change.
TEST(CorelibScripts, EvalOfTextThatDoesNotCompileLeavesTheDiagnostics) {
    ContextPointer context = CorelibContext();
    ASSERT_NE(context, nullptr);
    Engine& engine = *context->engine;
    ASSERT_EQ(RunText(*context, "r = typeof eval('1 +');"), 1) << engine.errorBuffer;
    EXPECT_EQ(std::string(engine.errorBuffer).rfind("error: line 0: ", 0), 0u) << engine.errorBuffer;
    const Value r = engine.globals.cells[Intern(engine, "r")];
    ASSERT_EQ(r.tag, TAG_STRING);
    EXPECT_EQ(StringToAnsi(r), "undefined");
}

TEST(CorelibScripts, NewFunctionIsTheNumberedGlobal) {
    ContextPointer context = CorelibContext();
    ASSERT_NE(context, nullptr);
    Engine& engine = *context->engine;
    ASSERT_EQ(RunText(*context, "g = function () {}; h = function () {};"), 1) << engine.errorBuffer;
    // Read just before the constructor runs, because the new function takes this number: a counter
    // of 2 means the global "@F_2".
    const std::uint32_t before = engine.anonymousFunctionCounter;
    ASSERT_EQ(RunText(*context, "var f = new Function('x', 'return x * 2;'); f(21)"), 1);
    EXPECT_EQ(engine.lastResult.tag, TAG_INTEGER);
    EXPECT_EQ(engine.lastResult.as.integer, 42);
    const Value f = engine.globals.cells[Intern(engine, "f")];
    const Value numbered = engine.globals.cells[Intern(engine, "@F_" + std::to_string(before))];
    ASSERT_EQ(f.tag, TAG_FUNCTION);
    EXPECT_EQ(numbered.tag, TAG_FUNCTION);
    // Same record, not merely equal behaviour: the variable and the numbered global must share one
    // function.
    EXPECT_EQ(numbered.as.function, f.as.function);
}

// '0' is true because it is a non-empty string. The conditional on new Boolean(false) picks 0,
// which shows that the result is a primitive, as an object would count as true.
TEST(CorelibScripts, Boolean) {
    const Case cases[] = {
        {"trace(Boolean(''), Boolean('0'), Boolean(), Boolean(1), new Boolean(false) ? 1 : 0);",
         "falsetruefalsetrue0"},
        {"trace(typeof new Boolean(true), ' ', true.toString(), ' ', false.valueOf());", "boolean true false"},
        {"trace(Boolean.toString(), ' ', Boolean.valueOf() == Boolean);", "[type Function] true"},
    };
    EXPECT_TRACES(cases);
}

// Hexadecimal output of -1 is its 64-bit two's complement, sixteen f digits, while radix 40 falls
// back to decimal. toInteger cuts toward zero, so -3.7 gives -3. format honours a single
// conversion that suits the number: '%05I64d' pads 42 to 00042, while '%s', '%d%d', '%*d' or '%d'
// for 1.5 give the plain text. Assigning to MAX_VALUE has no effect.
TEST(CorelibScripts, Number) {
    const Case cases[] = {
        {"trace(Number('12'), ' ', Number(), ' ', typeof new Number('1.5'), ' ', Number('x'));", "12 0 number NaN"},
        {"trace((255).toString(16), ' ', (-1).toString(16), ' ', (-255).toString(), ' ', (1.5).toString());",
         "ff ffffffffffffffff -255 1.5"},
        {"trace((1e21).toString(), ' ', (255).toString(40), ' ', NaN.toString());", "1e+021 255 NaN"},
        {"trace((3.7).toInteger(), ' ', (-3.7).toInteger(), ' ', (5).toInteger(), ' ', Number.toInteger());",
         "3 -3 5 NaN"},
        {"trace((3.14159).format('%.2f'), ' ', (42).format('%05I64d'), ' ', (42).format('%s'), ' ', (42).format());",
         "3.14 00042 42 42"},
        {"trace((1.5).format('%d'), ' ', (7).format('%d%d'), ' ', (7).format('%*d'), ' ', NaN.format('%f'));",
         "1.5 7 7 NaN"},
        {"trace(Number.MIN_VALUE > 0, ' ', Number.MIN_VALUE == 2.2250738585072014e-308, ' ', (1).MAX_VALUE);",
         "true true 1.79769e+308"},
        {"trace(Number.NaN, ' ', Number.NEGATIVE_INFINITY, ' ', Number.POSITIVE_INFINITY);", "NaN -1.#INF 1.#INF"},
        {"Number.MAX_VALUE = 1; trace(Number.MAX_VALUE > 1);", "true"},
        {"trace(Number.toString(), ' ', Number.valueOf() == Number, ' ', (5).valueOf());", "[type Function] true 5"},
    };
    EXPECT_TRACES(cases);
}

// The evaluated text cannot see the caller's variables: 'local = 6' inside f creates a global,
// which the later trace reads as 6. A non-string argument is returned unchanged, and text that
// does not compile gives undefined.
TEST(CorelibScripts, EvalRunsInTheGlobalScope) {
    const Case cases[] = {
        // Arguments are evaluated last first: q is read in a statement of its own.
        {"var r = eval('var q = 1; q + 1'); trace(r, ' ', q);", "2 1"},
        {"function f() { var local = 5; return eval('local = 6; typeof local'); } var t = f(); trace(t, ' ', local);",
         "number 6"},
        {"trace(eval(), ' ', eval(42), ' ', eval('1 +'));", "undefined 42 undefined"},
    };
    EXPECT_TRACES(cases);
}

} // namespace
} // namespace lumox
