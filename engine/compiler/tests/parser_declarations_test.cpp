/*
 * Pins down how the parser treats structure declarations and dllimport statements. Each table
 * entry is parsed by its own call, so a structure that a case refers to has to be declared in that
 * case's source. Good sources are compared with the whole tree dump, bad ones with the whole
 * diagnostic text, so an additional message or a changed line number also fails the case.
 * Structures turn into an assignment of a descriptive string, while imports have a node of their
 * own.
 */
#include "parse_helpers.h"

#include <gtest/gtest.h>

namespace lumox::compiler {
namespace {

using testing::ErrorCase;
using testing::ExpectSyntaxErrors;
using testing::ExpectTrees;
using testing::SyntaxError;
using testing::Tree;
using testing::TreeCase;

// A declaration becomes an assignment of markup text to the structure's name, with one element per
// member in source order. A pointer mark joins the type text, an array length becomes a decimal
// count (0x2 gives 2), and an inline structure nests its members inside its own element. The dump
// escapes quotes, hence the doubled escaping in the expected strings. The semicolon after the last
// member may be left out.
TEST(ParserStructures, TypeTexts) {
    const TreeCase cases[] = {
        {"struct { char a; int b; char c; } T;",
         "(= T \"<T type=\\\"struct\\\"><a type=\\\"char\\\"></a><b type=\\\"int\\\"></b>"
         "<c type=\\\"char\\\"></c></T>\")\n"},
        {"struct { unsigned char* s[4]; int64 n; unsigned int64 u } P",
         "(= P \"<P type=\\\"struct\\\"><s type=\\\"unsigned char*\\\" count=\\\"4\\\"></s>"
         "<n type=\\\"int64\\\"></n><u type=\\\"unsigned int64\\\"></u></P>\")\n"},
        {"struct { float f; double d; pointer p; String s; Boolean b; long l; unsigned short h } W;",
         "(= W \"<W type=\\\"struct\\\"><f type=\\\"float\\\"></f><d type=\\\"double\\\"></d>"
         "<p type=\\\"pointer\\\"></p><s type=\\\"String\\\"></s><b type=\\\"Boolean\\\"></b>"
         "<l type=\\\"long\\\"></l><h type=\\\"unsigned short\\\"></h></W>\")\n"},
        {"struct { struct { short a; } * inner; struct { int x; } pts[0x2]; } N;",
         "(= N \"<N type=\\\"struct\\\"><inner type=\\\"struct*\\\"><a type=\\\"short\\\"></a></inner>"
         "<pts type=\\\"struct\\\" count=\\\"2\\\"><x type=\\\"int\\\"></x></pts></N>\")\n"},
        // A structure declared before is a member type.
        {"struct { int x; } Pt; struct { Pt a; Pt* b[3]; } Line;",
         "(= Pt \"<Pt type=\\\"struct\\\"><x type=\\\"int\\\"></x></Pt>\")\n"
         "(= Line \"<Line type=\\\"struct\\\"><a type=\\\"Pt\\\"></a><b type=\\\"Pt*\\\" count=\\\"3\\\"></b>"
         "</Line>\")\n"},
        {"struct {} E", "(= E \"<E type=\\\"struct\\\"></E>\")\n"},
        {"function f() { struct { int x; } S; }",
         "(function f f () (= S \"<S type=\\\"struct\\\"><x type=\\\"int\\\"></x></S>\"))\n"},
    };
    ExpectTrees(cases);
}

// A structure's name follows its body, so it is not yet a type inside that body: T* next fails
// within T. The cases also fix that unsigned does not combine with float or a structure name or
// stand alone, that a length must be a nonzero integer literal, and that member names must be
// unique at each nesting level, whatever their types.
TEST(ParserStructures, SyntaxErrors) {
    const ErrorCase cases[] = {
        {"struct T", 0, "missing { after structure"},
        {"struct { int x; } P; struct { struct P q; } Q;", 0, "missing { after structure"},
        {"struct { foo x; } T", 0, "invalid structure member"},
        {"struct { unsigned float x; } T", 0, "invalid structure member"},
        {"struct { unsigned x; } T", 0, "invalid structure member"},
        {"struct { int ; } T", 0, "invalid structure member"},
        {"struct { int * * p; } T", 0, "invalid structure member"},
        {"struct { int x[0]; } T", 0, "invalid structure member"},
        {"struct { int x[y]; } T", 0, "invalid structure member"},
        {"struct { int x[1.5]; } T", 0, "invalid structure member"},
        {"struct { int x[2; } T", 0, "invalid structure member"},
        {"struct { T* next; } T", 0, "invalid structure member"},
        {"struct { int x; } P; struct { unsigned P p; } Q", 0, "invalid structure member"},
        {"struct { int a; char a; } T", 0, "structure member redefined"},
        {"struct { struct { int a; int a; } s; } T", 0, "structure member redefined"},
        {"struct { int a; }", 0, "structure must have a name"},
        {"struct { int a; } 1", 0, "structure must have a name"},
        {"struct { struct { int a; } ; } T", 0, "structure must have a name"},
        {"struct { int a; } T;\nstruct { int b; } T;", 1, "structure redefined"},
        {"struct { int a", 0, "invalid structure member"},
    };
    ExpectSyntaxErrors(cases);
}

// The dump gives library, function, alias or a dash, call type, return type, then the arguments. A
// library given as a string stays quoted, while one given as a name is printed bare.
TEST(ParserDllImports, Nodes) {
    // MessageBoxA's argument types read the same in both directions, so only the cases with f
    // prove the reversed order.
    const TreeCase cases[] = {
        {"dllimport \"user32.dll\" stdcall int MessageBoxA(int, String, String, int);",
         "(dllimport \"user32.dll\" MessageBoxA - stdcall \"int\" \"int\" \"String\" \"String\" \"int\")\n"},
        // Argument types are last first; parameter names are dropped.
        {"dllimport lib cdecl unsigned char* f(int a, double, unsigned short* p) as g",
         "(dllimport lib f g cdecl \"unsigned char*\" \"unsigned short*\" \"double\" \"int\")\n"},
        {"dllimport \"kernel32\" pascal void Sleep(long) dllimport k fastcall Boolean* g()",
         "(dllimport \"kernel32\" Sleep - pascal \"void\" \"long\")\n"
         "(dllimport k g - fastcall \"Boolean*\")\n"},
        {"struct { int x; } P; dllimport \"a\" stdcall P* f(P p, P*);",
         "(= P \"<P type=\\\"struct\\\"><x type=\\\"int\\\"></x></P>\")\n"
         "(dllimport \"a\" f - stdcall \"P*\" \"P*\" \"P\")\n"},
    };
    ExpectTrees(cases);
}

// Call types are case-sensitive words, not strings. void is a return type but not an argument
// type, and void* fails at the star, where the function name is expected. A trailing comma needs
// another argument type.
TEST(ParserDllImports, SyntaxErrors) {
    const ErrorCase cases[] = {
        {"dllimport 1", 0, "invalid dll name"},
        {"dllimport a Stdcall", 0,
         "invalid call type; a valid call type must be either stdcall, cdecl, pascal, or fastcall"},
        {"dllimport a \"stdcall\"", 0,
         "invalid call type; a valid call type must be either stdcall, cdecl, pascal, or fastcall"},
        {"dllimport a stdcall foo f()", 0, "invalid return type"},
        {"dllimport a stdcall unsigned double f()", 0, "invalid return type"},
        {"dllimport a stdcall void* f()", 0, "invalid function name"},
        {"dllimport a stdcall int 1", 0, "invalid function name"},
        {"dllimport a stdcall int f", 0, "missing ( after function name"},
        {"dllimport a stdcall int f(void)", 0, "invalid argument type"},
        {"dllimport a stdcall int f(int,)", 0, "invalid argument type"},
        {"dllimport a stdcall int f(widestring)", 0, "invalid argument type"},
        {"dllimport a stdcall int f(int x y)", 0, "missing , after argument"},
        {"dllimport a stdcall int f(int\n", 1, "missing , after argument"},
        {"dllimport a stdcall int f() as 1", 0, "invalid alias name of the imported function"},
    };
    ExpectSyntaxErrors(cases);
}

} // namespace
} // namespace lumox::compiler
