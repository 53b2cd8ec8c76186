// StringStream objects where structures and DLL calls take bytes: as a structure's pointer
// member, as a by-value block or pointer argument, as an out-parameter object's value, and as the
// result of the raw-memory reader. Calls go into the project's own test library.
#include "engine/interop/script_test_runner.h"
#include "hostlib/streams/stream_classes.h"

namespace lumox {
namespace {

using testing::ExpectTraces;
using testing::ScriptCase;

#define LIB "var lib = '" LUMOX_TEST_LIBRARY "'; "

TEST(StreamInterop, StringStreamsAreByteBuffersOfStructuresAndCalls) {
    const ScriptCase cases[] = {
        {"struct { int* p; } Q; var s = new Struct(Q); s.p = new StringStream(); trace(s.p.length);", "0"},
        {LIB "Dll.registerFunction(lib, 'swapS8', 'raw', 'stdcall', new DllParam(8, 0), new DllParam(8, 0));"
             "var st = new StringStream(); st.put(1); st.put(2); var b = raw(st); trace(b.length, ' ', b.getPos);",
         "8 0"},
        {LIB "dllimport lib stdcall void writeInt(int*, int);"
             "var st = new StringStream(); st.put(7); var q = {value: st}; writeInt(q, 16909060); trace(q.value);",
         "16909060"},
        {LIB "Dll.registerFunction(lib, 'sumStream', 'ss', 'stdcall', 'int', 'pointer', 'int');"
             "var st = new StringStream(); st.put(1); st.put(2); st.put(3); trace(ss(st, 3));",
         "6"},
        {LIB "dllimport lib stdcall String greeting(); var p = greeting();"
             "var st = Dll.getPointerValue(p, 3); trace(st.length, ' ', st.get(), ' ', Dll.getPointerValue(p, 0).length);",
         "3 104 0"},
    };
    ExpectTraces(cases, RegisterStreamClasses);
}

} // namespace
} // namespace lumox
