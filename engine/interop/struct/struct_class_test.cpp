// Struct and StructArray end to end: struct declarations compiled, structures made, members read
// and written from scripts, checked by what the scripts trace.
#include "engine/interop/script_test_runner.h"

namespace lumox {
namespace {

using testing::ExpectTraces;
using testing::ScriptCase;

// Null traces as "undefined"; this tells the two apart.
#define IS_NULL "function isNull(v) { return v == null && typeof v == 'object'; } "
// Under packing 8 these members sit at offsets 0, 4 and 8 and the size is 12. The trailing space
// lets the next string literal continue the script.
#define T_DECL "struct { char a; int b; char c; } T; "

// A Struct keeps the layout it was made with: the one made under packing 1 still reports 6 after
// Struct.align returns to 8, while a new one reports 12. Setting align to 3 leaves 8 in force, and
// a write to structSize is ignored. Scripts that change Struct.align set it back to 8 before they
// end, so that no later script depends on their value.
TEST(StructClass, LayoutFollowsThePackingAtCreation) {
    const ScriptCase cases[] = {
        {"struct { char a; int b; char c; } T; trace(new Struct(T).structSize);", "12"},
        {"struct { char a; int b; char c; } T; Struct.align = 1; var s = new Struct(T); Struct.align = 8;"
         "trace(s.structSize, ' ', new Struct(T).structSize);",
         "6 12"},
        {"struct { short a; double d; } U; trace(Struct(U).structSize); Struct.align = 4;"
         "trace(Struct(U).structSize); Struct.align = 8;",
         "16\n12"},
        {"Struct.align = 3; trace(Struct.align); Struct.align = 16; trace(Struct.align); Struct.align = 8;"
         "var s = new Struct('<T type=\"struct\"><a type=\"int\"/></T>'); trace(s.align);",
         "8\n16\n8"},
        {"struct { char a; } T; var s = new Struct(T); s.structSize = 40; trace(s.structSize);", "1"},
    };
    ExpectTraces(cases);
}

// A bad type text gives null instead of raising an error, with or without new. The last text is
// the contrast: a structure without members is valid, so isNull is false for it.
TEST(StructClass, InvalidTypeTextsGiveNull) {
    const ScriptCase cases[] = {
        {IS_NULL "trace(isNull(new Struct(5)), isNull(new Struct()), isNull(Struct('<T type=\"struct\"><a type=\"int\"></T>')));",
         "truetruetrue"},
        {IS_NULL "trace(isNull(new Struct('<T type=\"struct\"><a/></T>')), isNull(new Struct('<T type=\"struct\"><a type=\"Nope\"/></T>')));",
         "truetrue"},
        {IS_NULL "trace(isNull(new Struct('<T type=\"struct\"><a type=\"unsigned float\"/></T>')), isNull(new Struct('<T type=\"struct\"/>')));",
         "truefalse"},
    };
    ExpectTraces(cases);
}

// An int member takes the string '12' but refuses 2.5 and keeps 12. A char wraps to its 8 bits:
// 300 - 256 = 44, and 200 - 256 = -56. The int64 value is 2^53 + 1, which a double cannot hold, so
// it checks that the number stays an integer all the way through. A name that is no member becomes
// an ordinary property of the object.
TEST(StructClass, ScalarMembersConvertAndTruncate) {
    const ScriptCase cases[] = {
        {T_DECL "var s = new Struct(T); s.b = '12'; trace(s.b); s.b = 2.5; trace(s.b);", "12\n12"},
        {T_DECL "var s = new Struct(T); s.c = 300; trace(s.c); s.c = 200; trace(s.c);", "44\n-56"},
        {"struct { unsigned char u; unsigned int w; int64 big; } V; var s = new Struct(V);"
         "s.u = 200; s.w = -1; s.big = 9007199254740993; trace(s.u, ' ', s.w, ' ', s.big);",
         "200 4294967295 9007199254740993"},
        {"struct { float f; double d; Boolean ok; } W; var s = new Struct(W); s.f = 0.5; s.d = '2.25'; s.ok = 7;"
         "trace(s.f, ' ', s.d, ' ', s.ok, ' ', typeof s.ok); s.ok = 0; trace(s.ok == false);",
         "0.5 2.25 true boolean\ntrue"},
        {T_DECL "var s = new Struct(T); s.own = 5; trace(s.own, ' ', s.toString());", "5 [object Struct]"},
    };
    ExpectTraces(cases);
}

// Writing through the view i changes s itself, so no copy is made when a nested member is read.
// Indexes outside 0 to 7 read as undefined, and writing to them leaves the structure alone.
// Assigning to a whole array or nested structure is ignored, even for an array of one element,
// which is why one[0] is still 4.
TEST(StructClass, ArraysAndNestedStructuresAreViewsOfOneBuffer) {
    const ScriptCase cases[] = {
        {"struct { char name[8]; } N; var s = new Struct(N); s.name[0] = 97; s.name[1] = 98; s.name[2] = 99;"
         "trace(s.name, ' ', s.name[1], ' ', s.name[8], ' ', s.name[-1]); s.name[8] = 1; trace(s.structSize);",
         "abc 98 undefined undefined\n8"},
        {"struct { struct { short a; } inner; int b; } O; var s = new Struct(O); var i = s.inner; i.a = 5;"
         "trace(s.inner.a, ' ', s.structSize); s.inner = 3; trace(s.inner.a);",
         "5 8\n5"},
        {"struct { int x; int y; } P; struct { P pts[2]; } L; var s = new Struct(L); s.pts[1].y = 9;"
         "trace(s.pts[1].y, ' ', s.pts[0].y, ' ', s.structSize);",
         "9 0 16"},
        {"struct { int one[1]; } A; var s = new Struct(A); s.one[0] = 4; trace(s.one[0]); s.one = 5; trace(s.one[0]);",
         "4\n4"},
        {IS_NULL "trace(isNull(StructArray()), isNull(new StructArray()), ' ', StructArray.toString());",
         "truetrue [object StructArray]"},
    };
    ExpectTraces(cases);
}

TEST(StructClass, PointerMembersKeepTheValuesTheirTypeAccepts) {
    const ScriptCase cases[] = {
        {"struct { int* p; } Q; var s = new Struct(Q); trace(s.p); s.p = 'text'; trace(s.p); s.p = 1.5; trace(s.p);"
         "s.p = true; trace(s.p);",
         "undefined\ntext\ntext\ntrue"},
        {"struct { double* d; Boolean* b; pointer any; } R; var s = new Struct(R); s.d = 1; s.d = 2.5; s.b = 1;"
         "s.b = false; s.any = s; trace(s.d, ' ', s.b, ' ', s.any == s);",
         "2.5 false true"},
        {"struct { int v; } In; struct { In* link; String names[2]; } S; var s = new Struct(S); s.link = 3;"
         "trace(s.link); s.link = new Struct(In); s.link.v = 6; s.names[1] = 'b'; trace(s.link.v, s.names[1]);",
         "undefined\n6b"},
    };
    ExpectTraces(cases);
}

// The string is built at run time and the only variable holding it is cleared, so the pointer
// member alone keeps it reachable while the loop makes 20000 short-lived strings.
TEST(StructClass, PointerValuesSurviveCollection) {
    const ScriptCase cases[] = {
        {"struct { String p; } Q; var s = new Struct(Q); s.p = 'a' + 'b'; var a = s.p; a = 0;"
         "for (var i = 0; i < 20000; i++) { var junk = 'x' + i; } trace(s.p);",
         "ab"},
    };
    ExpectTraces(cases);
}

} // namespace
} // namespace lumox
