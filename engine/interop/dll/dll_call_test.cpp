// Calls into the test library of the project's own from scripts: every scalar conversion,
// structures by value and by pointer, out-parameter objects, the raw-memory readers and the
// library table. The same scripts run in both trees (natively through libffi); the check of the
// stack after a call with the wrong convention runs in the win32 tree.
#include "engine/interop/dll/dynamic_library.h"
#include "engine/interop/dll/library_table.h"
#include "engine/interop/script_test_runner.h"

namespace lumox {
namespace {

using testing::ExpectTraces;
using testing::RunInteropScript;
using testing::ScriptCase;

// LUMOX_TEST_LIBRARY must be a string literal, since it is joined to the text on both sides. The
// script then holds the path in `lib`, which dllimport and registerFunction both accept.
#define LIB "var lib = '" LUMOX_TEST_LIBRARY "'; "
// Loose equality with null also holds for undefined, so the typeof check is what tells a null
// result from an undefined one.
#define IS_NULL "function isNull(v) { return v == null && typeof v == 'object'; } "
// The sizes are 4, 8 and 12 bytes. On win32 the first two come back in registers and the third
// through a hidden pointer, so the three cover both ways of returning a structure.
#define STRUCTS "struct { short a; short b; } S4; struct { int x; int y; } S8; struct { int a; int b; int c; } S12; "

// Integers are cut to the declared width and read back signed: nextChar(127) yields 128, which is
// -128 in 8 bits, and 200 from an unsigned char reads as -56. A string passes the code of its
// first character, so sum3c(1.9, true, '0') is 1 + 1 + 48 = 50, and 4294967297 wraps to 1, so -2 +
// 1 + 0 = -1. A missing argument gives undefined, while an extra one is ignored. Half of 0.1 goes
// through a float and so differs from the double 0.05.
TEST(DllCall, ScalarArgumentsAndResults) {
    const ScriptCase cases[] = {
        {LIB "dllimport lib stdcall char nextChar(char); trace(nextChar(97), ' ', nextChar(127), ' ', nextChar('a'));",
         "98 -128 98"},
        {LIB "dllimport lib cdecl unsigned char byte200(); trace(byte200());", "-56"},
        {LIB "dllimport lib stdcall short negShort(short); trace(negShort(300), ' ', negShort(65535));", "-300 1"},
        {LIB "dllimport lib stdcall int sum3(int, int, int); trace(sum3(1, 2, 3), ' ', sum3(1, 2), ' ', sum3(1, 2, 3, 4));",
         "6 undefined 6"},
        {LIB "dllimport lib cdecl int sum3c(int, int, int); trace(sum3c(1.9, true, '0'), ' ', sum3c(-2.9, 4294967297, 0));",
         "50 -1"},
        {LIB "dllimport lib stdcall int64 mul64(int64, int64); trace(mul64(4294967296, 3), ' ', mul64(-2, 2.5));",
         "12884901888 -4"},
        {LIB "dllimport lib cdecl float halfFloat(float); trace(halfFloat(3), ' ', halfFloat(0.1) == 0.05);",
         "1.5 false"},
        {LIB "dllimport lib stdcall double addDouble(double, double); trace(addDouble(0.25, 2), ' ', addDouble(0.1, 0.2) == 0.1 + 0.2);",
         "2.25 true"},
        {LIB "dllimport lib stdcall Boolean charCode(Boolean); trace(charCode(true), ' ', typeof charCode(true));",
         "1 number"},
    };
    ExpectTraces(cases);
}

// A refused argument shows as an undefined result, not as a script error. An empty string has no
// first character to pass as an int. A pointer parameter takes null as 0, an integer as the
// address itself and an object through its `value`, but neither text nor a fraction. A structure
// must match the declared one: S12 is refused where S8 is expected.
TEST(DllCall, ArgumentsThatCannotBeConvertedCallNothing) {
    const ScriptCase cases[] = {
        {LIB "dllimport lib stdcall int charCode(int); trace(charCode('A'), ' ', charCode(''), ' ', charCode(undefined),"
             " ' ', charCode(null), ' ', charCode(new Object()));",
         "65 undefined undefined undefined undefined"},
        {LIB "Dll.registerFunction(lib, 'charCode', 'cc', 'stdcall', 'int', 'pointer');"
             "trace(cc('x'), ' ', cc(1.5), ' ', cc(null), ' ', cc(7), ' ', cc({value: 9}));",
         "undefined undefined 0 7 9"},
        {LIB STRUCTS "dllimport lib stdcall S8 swapS8(S8); trace(swapS8(new Struct(S12)), ' ', swapS8(5));",
         "undefined undefined"},
    };
    ExpectTraces(cases);
}

// An unknown result type still registers the function and its calls give undefined, whereas an
// unknown or void parameter type makes registration fail. Unregistering leaves `keep` alone
// because it holds no imported function. The size 4294967300 is 4 more than 2 to the power 32, so
// narrowing it to 32 bits before the range check would wrongly accept it as 4.
TEST(DllCall, Registration) {
    const ScriptCase cases[] = {
        {LIB "var ok = Dll.registerFunction(lib, 'sum3', 's', 'StdCall', 'ulong', 'int', 'int', 'int'); trace(ok, ' ', s(1, 2, 3));",
         "true 6"},
        {LIB "trace(Dll.registerFunction(lib, 'noSuchExport'), Dll.registerFunction('no-such-library.dll', 'x'),"
             " Dll.registerFunction(lib), Dll.registerFunction(lib, 'sum3', 's', 'stdcall', 'int', 'Nope'),"
             " Dll.registerFunction(lib, 'sum3', 's', 'stdcall', 'int', 'void'), Dll.registerFunction(lib, 5));",
         "falsefalsefalsefalsefalsefalse"},
        {LIB "Dll.registerFunction(lib, 'greeting'); trace(typeof greeting, ' ', greeting());", "object undefined"},
        {LIB "Dll.registerFunction(lib, 'sum3c', 'x', 'cdecl', 'Nope', 'int', 'int', 'int'); trace(x(1, 2, 3));",
         "undefined"},
        {LIB "dllimport lib stdcall int sum3(int, int, int) as add; Dll.unregisterFunction('add'); trace(add);"
             "var keep = 1; Dll.unregisterFunction('keep'); trace(keep);",
         "Warning: using undefined variable \"add\"\nundefined\n1"},
        {IS_NULL "trace(Dll.toString(), ' ', Dll() == Dll, ' ', new Dll() == Dll, ' ', new DllParam(4, 0),"
                 " ' ', isNull(DllParam(4)), isNull(DllParam('4', 0)), isNull(DllParam(-1, 0)), isNull(DllParam(4294967300, 1)));",
         "[object Dll] true true [object DllParam] truetruetruetrue"},
    };
    ExpectTraces(cases);
}

TEST(DllCall, StructuresByValue) {
    const ScriptCase cases[] = {
        {LIB STRUCTS "dllimport lib stdcall S4 makeS4(short, short); var r = makeS4(3, -4);"
                     "trace(r.a, ' ', r.b, ' ', r.structSize);",
         "3 -4 4"},
        {LIB STRUCTS "dllimport lib cdecl S4 swapS4(S4); var s = new Struct(S4); s.a = 1; s.b = -2; var t = swapS4(s);"
                     "trace(t.a, ' ', t.b);",
         "-2 1"},
        {LIB STRUCTS "dllimport lib stdcall S8 swapS8(S8); var s = new Struct(S8); s.x = 1; s.y = 2; var t = swapS8(s);"
                     "trace(t.x, t.y, ' ', s.x, s.y);",
         "21 12"},
        {LIB STRUCTS "dllimport lib stdcall S12 addS12(S12, int); var u = new Struct(S12); u.a = 1; u.b = 2; u.c = 3;"
                     "var v = addS12(u, 10); trace(v.a, ' ', v.b, ' ', v.c);",
         "11 12 13"},
        {LIB STRUCTS "dllimport lib cdecl S12 makeS12c(int); var w = makeS12c(5); trace(w.a, ' ', w.c);", "5 15"},
        {LIB STRUCTS "Dll.registerFunction(lib, 'swapS8', 'sw', 'stdcall', new DllParam(8, 0, 'S8'), 'S8');"
                     "var s = new Struct(S8); s.x = 7; trace(sw(s).y);",
         "7"},
    };
    ExpectTraces(cases);
}

TEST(DllCall, PointersAndOutParameters) {
    const ScriptCase cases[] = {
        {LIB STRUCTS "dllimport lib cdecl int sumS12(S12*); var u = new Struct(S12); u.a = 1; u.b = 2; u.c = 3;"
                     "trace(sumS12(u), ' ', sumS12(null), ' ', sumS12(new Struct(S8)));",
         "6 -1 undefined"},
        {LIB STRUCTS "dllimport lib stdcall void fillS8(S8*, int, int); var s = new Struct(S8); var o = {value: s};"
                     "trace(fillS8(o, 7, 8)); trace(o.value.x, o.value.y, ' ', s.x, ' ', o.value == s); fillS8(s, 1, 1); trace(s.x);",
         "undefined\n78 0 false\n0"},
        {LIB "dllimport lib stdcall void writeInt(int*, int); var o = {value: 0}; writeInt(o, 42); trace(o.value);"
             "var p = {value: 'x'}; writeInt(p, 65); trace(p.value);", // a string passes no int
         "42\nx"},
        {LIB "dllimport lib stdcall void writeDouble(double*); var d = {value: 1.25}; writeDouble(d); trace(d.value);",
         "2.5"},
        {LIB "dllimport lib cdecl void writeText(char*); var t = {value: 'abc'}; writeText(t); trace(t.value + '|');",
         "hi|"},
        {LIB "dllimport lib stdcall int ansiLength(String); trace(ansiLength('hello'), ' ', ansiLength(''));"
             "Dll.registerFunction(lib, 'wideLength', 'wl', 'stdcall', 'int', 'widestring'); trace(wl('wide'), ' ', wl(5));",
         "5 0\n4 1"},
        {LIB "struct { String text; int* counter; } Named; dllimport lib stdcall pointer countNamed(Named*);"
             "var n = new Struct(Named); n.text = 'four'; n.counter = 0; var o = {value: n}; countNamed(o);"
             "trace(o.value.counter, ' ', o.value.text, ' ', n.counter);",
         "4 four 0"},
    };
    ExpectTraces(cases);
}

TEST(DllCall, RawMemoryReaders) {
    const ScriptCase cases[] = {
        {LIB "dllimport lib stdcall String greeting(); var p = greeting(); trace(typeof p, ' ', Dll.getPointerStringValue(p));"
             "trace(Dll.getPointerStringValue('1'), ' ', Dll.getPointerValue(p), ' ', Dll.getPointerValue(p, 4294967296));",
         "number hello\nundefined undefined undefined"},
        {LIB "dllimport lib stdcall pointer wideGreeting(); trace(Dll.getPointerWideStringValue(wideGreeting()));", "wide"},
        {LIB STRUCTS IS_NULL "dllimport lib stdcall S8* staticS8(); var s = Struct.fromPointer(S8, staticS8());"
                     "trace(s.x, ' ', s.y, ' ', isNull(Struct.fromPointer(S8, 0)), isNull(s.fromPointer(5, staticS8())));",
         "5 6 truetrue"},
    };
    ExpectTraces(cases);
}

TEST(DllCall, OneLibraryEntryPerLibraryReleasedWithItsLastFunction) {
    compiler::InstallCompiler();
    ClassRegistry registry;
    FillCorelibEntries(registry);
    RegisterInteropClasses(registry);
    ContextOptions options;
    options.registry = &registry;
    ScriptContext* context = CreateContext(&options);
    ASSERT_NE(context, nullptr);
    interop::LibraryTable& table = interop::LibraryTable::instance();
    const std::size_t before = table.size();
    ASSERT_EQ(RunText(*context, LIB "dllimport lib stdcall int sum3(int, int, int); "
                                    "dllimport lib cdecl int sum3c(int, int, int);"),
              1)
        << context->engine->errorBuffer;
    EXPECT_EQ(table.size(), before + 1);
    interop::LibraryHandle library = interop::openLibrary(LUMOX_TEST_LIBRARY);
    ASSERT_NE(library, nullptr);
    const std::string key = interop::libraryKey(library, interop::findExport(library, "sum3"));
    interop::closeLibrary(library);
    ASSERT_NE(table.find(key), nullptr);
    EXPECT_EQ(table.find(key)->count, 2u);
    ASSERT_EQ(RunText(*context, "delete sum3;"), 1);
    EXPECT_EQ(table.find(key)->count, 1u);
    DestroyContext(context);
    EXPECT_EQ(table.find(key), nullptr);
    EXPECT_EQ(table.size(), before);
}

#ifdef _WIN32
TEST(DllCall, SystemLibraries) {
    const ScriptCase cases[] = {
        {"dllimport 'kernel32.dll' stdcall int GetTickCount(); var t = GetTickCount(); trace(typeof t, ' ', t != 0);",
         "number true"},
        {"dllimport 'kernel32.dll' stdcall int lstrlenA(String); trace(lstrlenA('hello'), ' ', lstrlenA(''));", "5 0"},
        {"Dll.registerFunction('kernel32.dll', 'lstrlenW', 'wlen', 'stdcall', 'int', 'widestring');"
         "trace(wlen('wide text'));",
         "9"},
        // A varargs function through a fixed declaration: the caller removes the arguments.
        {"dllimport 'user32.dll' cdecl int wsprintfA(char*, String, int, String);"
         "var out = {value: '                                '}; var n = wsprintfA(out, '%d-%s', 42, 'x');"
         "trace(n, ' ', out.value);",
         "4 42-x"},
        {"struct { short wYear; short wMonth; short wDayOfWeek; short wDay; short wHour; short wMinute;"
         " short wSecond; short wMilliseconds; } SYSTEMTIME;"
         "dllimport 'kernel32.dll' stdcall void GetSystemTime(SYSTEMTIME*);"
         "var o = {value: new Struct(SYSTEMTIME)}; GetSystemTime(o); var st = o.value;"
         "trace(st.structSize, ' ', st.wYear > 2000, ' ', st.wMonth >= 1 && st.wMonth <= 12, ' ', st.wDay >= 1);",
         "16 true true true"},
        {"dllimport 'kernel32.dll' stdcall Boolean GetComputerNameA(char*, int*);"
         "var name = {value: '                                '}; var size = {value: 32};"
         "var ok = GetComputerNameA(name, size); trace(ok, ' ', size.value > 0, ' ', typeof name.value,"
         " ' ', name.value != '');",
         "1 true string true"},
    };
    ExpectTraces(cases);
}

// The check compares the bytes the callee removed with those its convention implies. A stdcall
// sum3 removes 3 * 4 = 12 where cdecl expects 0, a cdecl sum3c removes 0 where stdcall expects 12,
// and sum3 declared with two ints removes 12 instead of 8. The correct call after the caught error
// shows that the stack was restored.
TEST(DllCall, WrongConventionIsARuntimeErrorAndTheEngineRunsOn) {
    const ScriptCase cases[] = {
        {LIB "dllimport lib cdecl int sum3(int, int, int); trace(sum3(1, 2, 3));",
         "run failed: Runtime error: call of sum3 removed 12 bytes of arguments instead of 0: wrong calling "
         "convention or argument types"},
        {LIB "Dll.registerFunction(lib, 'sum3c', 'bad', 'stdcall', 'int', 'int', 'int', 'int');"
             "try { bad(1, 2, 3); } catch (e) { trace('caught'); }"
             "dllimport lib stdcall int sum3(int, int, int); trace(sum3(1, 2, 3));",
         "caught\n6"},
        {LIB "Dll.registerFunction(lib, 'sum3', 'short', 'stdcall', 'int', 'int', 'int');"
             "try { short(1, 2); } catch (e) { trace('caught'); } trace('still running');",
         "caught\nstill running"},
    };
    ExpectTraces(cases);
}
#endif

} // namespace
} // namespace lumox
