/*
 * Runs tables of short scripts through the parser and compares the outcome as text: the dumped
 * tree, or the messages of a parse that failed or warned. The expected strings therefore fix both
 * the grammar and the dump format, so a change to the tree printer shows up here as well. The last
 * tests go past the text and look at option flags and at the line numbers stored in the nodes.
 */
#include "engine/compiler/syntax_tree.h"
#include "parse_helpers.h"

#include <gtest/gtest.h>

namespace lumox::compiler {
namespace {

using testing::ErrorCase;
using testing::ExpectSyntaxErrors;
using testing::ExpectTrees;
using testing::Messages;
using testing::SyntaxError;
using testing::Tree;
using testing::TreeCase;
using testing::WarnMissingSemicolons;

// A line break ends a jump statement: `break` with `lbl` on the next line is a plain break and an
// expression, and the same holds for `return` and `x`. An `else` goes to the nearest `if`, so in
// `if (a) if (b) c; else d;` the outer `if` has no else part.
TEST(ParserStatements, Trees) {
    // A `var` is marked global when it stands directly at the top level; inside a block or under
    // an `if` the mark is gone. A dash stands for a part of a `for` head that was left out, so
    // `for (;;) ;` dumps as three dashes and `empty`.
    const TreeCase cases[] = {
        {"", ""},
        {";", "empty\n"},
        {"{ a; b; } {}", "(block (expr a) (expr b))\n(block)\n"},
        {"var a, b = 1;", "(var global a (b 1))\n"},
        {"{ var a; } if (x) var b;", "(block (var a))\n(if x (var b))\n"},
        {"if (a) b; else c;", "(if a (expr b) (expr c))\n"},
        {"if (a) if (b) c; else d;", "(if a (if b (expr c) (expr d)))\n"},
        {"while (a) b;", "(while a (expr b))\n"},
        {"do a; while (b); do ; while (c)", "(do (expr a) b)\n(do empty c)\n"},
        {"for (var i = 0, j; i < 3; i++) x;", "(for (var (i 0) j) (< i 3) (post++ i) (expr x))\n"},
        {"for (;;) ; for (i = 0; ; ) {}", "(for - - - empty)\n(for (= i 0) - - (block))\n"},
        {"for (k in o) f(k);", "(for-in k o (expr (call f k)))\n"},
        {"for (var k = 0 in o) ;", "(for-in (var (k 0)) o empty)\n"},
        {"lbl: while (1) { break lbl; }", "(label lbl (while 1 (block (break lbl))))\n"},
        {"a: b: ;", "(label a (label b empty))\n"},
        {"continue; break; continue x; break\nlbl;",
         "(continue)\n(break)\n(continue x)\n(break)\n(expr lbl)\n"},
        {"return; return 1; return a, b", "(return)\n(return 1)\n(return (, a b))\n"},
        {"return\nx", "(return)\n(expr x)\n"},
        {"switch (x) { case 1: a(); case 2: b(); break; default: c(); }",
         "(switch x (case 1 (expr (call a))) (case 2 (expr (call b)) (break)) (default (expr (call c))))\n"},
        {"switch (x) {} switch (y) { default: case 1: }", "(switch x)\n(switch y (default) (case 1))\n"},
        {"with (o) x = 1;", "(with o (expr (= x 1)))\n"},
        {"try f(); catch (e) g();", "(try (expr (call f)) (catch e (expr (call g))))\n"},
        {"try {} catch (e if e == 2) {} catch (e) {} finally {}",
         "(try (block) (catch e if (== e 2) (block)) (catch e (block)) (finally (block)))\n"},
        {"try {} finally x;", "(try (block) (finally (expr x)))\n"},
        {"throw new Error('x');", "(throw (new Error \"x\"))\n"},
        {"a\nb", "(expr a)\n(expr b)\n"},
        {"x = 1 }", "failed: error: line 0: syntax error: invalid statement\r\n"},
    };
    ExpectTrees(cases);
}

// A function declared outside other functions keeps its own name as internal name, while nested
// and unnamed ones are numbered. In the long case the function given to x takes 0, g takes no
// number, the one given to y takes 1 and h takes 2; g is listed after the two inside it because
// its end comes later.
TEST(ParserStatements, FunctionsAndTheirNames) {
    // A function expression leaves just its internal name in place, as in `(= x @F_0)`, and a
    // nested declaration leaves a nested-function entry. The body is dumped with the function
    // list.
    const TreeCase cases[] = {
        {"function f(a, b) { return a + b; }", "(function f f (a b) (return (+ a b)))\n"},
        {"function () {}", "(function @F_0 - ())\n"},
        // Numbering follows the order in which functions start; the list, the order their
        // ends are reached.
        {"x = function () {}; function g() { y = function () {}; function h() {} }",
         "(function @F_0 - ())\n(function @F_1 - ())\n(function @F_2 h ())\n"
         "(function g g () (expr (= y @F_1)) (nested-function g @F_2 h))\n"
         "(expr (= x @F_0))\n"},
        {"function f() { function () {} }", "(function @F_0 - ())\n(function f f () (nested-function f @F_0 -))\n"},
        // In a block at top level a declaration only adds to the function list.
        {"{ function f() {} }", "(function f f ())\n(block empty)\n"},
        {"if (a) function f() {}", "(function f f ())\n(if a empty)\n"},
        // The uses-arguments flag counts every `arguments` token inside the function.
        {"function f() { arguments.length }", "(function f f () arguments (expr (. arguments length)))\n"},
        {"function f() { o.arguments }", "(function f f () arguments (expr (. o arguments)))\n"},
        {"function f() { g = function () { arguments } }",
         "(function @F_0 - () arguments (expr arguments))\n(function f f () arguments (expr (= g @F_0)))\n"},
        {"function f(a) { a }  arguments", "(function f f (a) (expr a))\n(expr arguments)\n"},
    };
    // The arguments flag also spreads outwards: a use in an inner function marks the outer f too,
    // but a use after f's closing brace leaves f unmarked.
    ExpectTrees(cases);
}

TEST(ParserStatements, SyntaxErrors) {
    const ErrorCase cases[] = {
        {"if x", 0, "missing ( before condition"},
        {"if\n\nx", 2, "missing ( before condition"}, // the wrong token is consumed first
        {"if (", 0, "invalid condition expression"},
        {"if (a b", 0, "missing ) after condition"},
        {"if (a)", 0, "invalid statement"},
        {"if (a) ; else", 0, "invalid statement"},
        {"do ; x", 0, "missing while after do-loop body"},
        {"do ; while x", 0, "missing ( before condition"},
        {"do ; while ()", 0, "invalid condition expression"},
        {"do }", 0, "invalid statement"},
        {"while (a) }", 0, "invalid statement"},
        {"while a", 0, "missing ( before condition"},
        {"for x", 0, "missing ( after for"},
        {"for (var ;;)", 0, "missing variable name"},
        {"for (var i = ;;)", 0, "invalid variable initialization"},
        {"for (var i, 1;;)", 0, "illegal identifier"},
        {"for (}", 0, "invalid for-loop initializer or for-in expression"},
        {"for (a b", 0, "missing ; after for-loop initializer"},
        {"for (;}", 0, "invalid for-loop condition expression"},
        {"for (;a b", 0, "missing ; after for-loop condition"},
        {"for (;;}", 0, "invalid for-loop control expression"},
        {"for (;;a b", 0, "missing ) after for-loop control"},
        {"for (;;)", 0, "invalid statement"},
        {"for (a in )", 0, "invalid expression"},
        {"for (a in b c", 0, "missing ) after for-loop control"},
        {"for (a in b)", 0, "invalid statement"},
        {"for (o.p in x) ;", 0, "illegal identifier"},
        {"for (\no[1] in x) ;", 1, "illegal identifier"},
        {"for (\n\nvar a, b in x) ;", 0, "more than one variable declaration"},
        {"{ a; ", 0, "missing } after block"},
        {"{ ) }", 0, "missing } after block"},
        {"var", 0, "missing variable name"},
        {"var\n1", 0, "missing variable name"},
        {"var class", 0, "missing variable name"},
        {"var a =", 0, "invalid variable initialization"},
        {"var f = function () {}", 0, "invalid variable initialization"},
        {"var a,\n 1", 1, "illegal identifier"},
        {"switch x", 0, "missing ( before switch expression"},
        {"switch ()", 0, "invalid switch expression"},
        {"switch (a b", 0, "missing ) after switch expression"},
        {"switch (a) x", 0, "missing { before switch body"},
        {"switch (a) { case : }", 0, "invalid case expression"},
        {"switch (a) { case 1\n }", 1, "missing : after case label"},
        {"switch (a) { x }", 0, "missing } after switch block"},
        {"switch (a) { case 1: ) }", 0, "invalid statement"},
        {"with x", 0, "missing ( before with-statement object"},
        {"with ()", 0, "invalid with-statement object"},
        {"with (a b", 0, "missing ) after with-statement object"},
        {"with (a)", 0, "invalid with block"},
        {"try", 0, "invalid statement"},
        {"try {}", 0, "missing catch or finally after try"},
        {"try {}\n x", 1, "missing catch or finally after try"},
        {"try {} catch e", 0, "missing ( before catch"},
        {"try {} catch (\n1)", 1, "missing identifier in catch"},
        {"try {} catch (e x", 0, "missing ) after catch"},
        {"try {} catch (e if) {}", 0, "invalid expression"},
        {"try {} catch (e)", 0, "invalid statement"},
        {"try {} finally", 0, "invalid statement"},
        {"throw;", 0, "invalid throw"},
        {"x: ", 0, "invalid label"},
        {"lbl\n: while (1) {}", 0, "invalid statement"}, // not a label: the colon is on a later line
        {"function", 0, "missing ( before formal parameters"},
        {"function f(1)", 0, "illegal identifier"},
        {"function f(a,\n)", 1, "illegal identifier"},
        {"function f(a b)", 0, "missing ) after formal parameters"},
        {"function f() x", 0, "invalid function body"},
        {"function f() { )", 0, "missing } after block"},
        {"function f() { return }", 0, "invalid return"},
        {"return )", 0, "invalid return"},
        {"class", 0, "invalid statement"},
        {"x;\n\nclass", 0, "invalid statement"}, // the line of the last token consumed
        {"enum E", 0, "invalid statement"},
        {"\x80", 0, "invalid statement"},
        {"@", 0, "invalid statement"},
    };
    ExpectSyntaxErrors(cases);
}

// Two statements on one line without a semicolon are an error, as in `a b`, but with a line break
// between them they parse, as Trees shows.
TEST(ParserStatements, ErrorsWithoutTheSyntaxErrorPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "error: line 0: missing ;\r\n"},
        {"throw 1 2", "error: line 0: missing ;\r\n"},
        {"continue 1", "error: line 0: missing ;\r\n"},
        {"do ; while (a) b", "error: line 0: missing ;\r\n"},
        {"var a\n, b c", "error: line 1: missing ;\r\n"},
        // Not a label either: the labelled statement must start on the label's line.
        {"lbl:\nwhile (1) {}", "error: line 0: missing ;\r\n"},
        {"switch (x) { default: ; default: ; }", "error: line 0: more than one switch default\r\n"},
        {"switch (x) {\ndefault:\ncase 1:\ndefault:\n}", "error: line 4: more than one switch default\r\n"},
    };
    for (const auto& [source, messages] : cases) {
        EXPECT_EQ(Tree(source), std::string("failed: ") + messages) << "source: " << source;
    }
}

// A statement that ends at a line break, a closing brace or the end of input parses either way;
// the option adds a warning for it. In `a` followed by `++b;` on the next line, the `++` belongs
// to b, so the single warning is for a. Statements that end in a block need no semicolon and give
// no warning.
TEST(ParserStatements, SemicolonRuleWarnsOnlyWhenAsked) {
    const std::pair<const char*, const char*> cases[] = {
        {"x = 1; y = 2;", ""},
        {"a\nb", "warning: line 0: missing ;\r\nwarning: line 1: missing ;\r\n"},
        {"{ a }", "warning: line 0: missing ;\r\n"},
        {"function f() {\nreturn\nx }",
         "warning: line 1: missing ;\r\nwarning: line 2: missing ;\r\n"},
        {"a\n++b;", "warning: line 0: missing ;\r\n"},
        {"var a = 1\nbreak\ncontinue\nthrow 1\ndo ; while (1)",
         "warning: line 0: missing ;\r\nwarning: line 1: missing ;\r\nwarning: line 2: missing ;\r\n"
         "warning: line 3: missing ;\r\nwarning: line 4: missing ;\r\n"},
        {"if (a) {} while (b) {} for (;;) {} switch (c) {} try {} finally {} with (d) {}", ""},
    };
    for (const auto& [source, messages] : cases) {
        EXPECT_EQ(Messages(source, WarnMissingSemicolons()), messages) << "source: " << source;
        // The same source must stay silent without the option, so a warning given regardless of it
        // fails here.
        EXPECT_EQ(Messages(source), "") << "source: " << source;
    }
}

TEST(CompileOptions, FromFlagWord) {
    const CompileOptions defaults = CompileOptions::FromFlags(0x58200); // the context's default flags
    EXPECT_FALSE(defaults.warnMissingSemicolons);
    EXPECT_FALSE(defaults.strictStrings);
    // 0x300000 is bits 20 and 21, and 0x58200 has neither of them set. The line table flag is
    // added to show that it does not disturb the two options.
    const CompileOptions both = CompileOptions::FromFlags(0x300000 | kCompileLineTable);
    EXPECT_TRUE(both.warnMissingSemicolons);
    EXPECT_TRUE(both.strictStrings);
    // With just the strict string flag set, the line break in the literal is reported but the
    // missing semicolon after it is not, so the two options work independently.
    EXPECT_EQ(Messages("'a\nb'", CompileOptions::FromFlags(kCompileStrictStrings)),
              "warning: line 0: ECMAScript don't allow line terminators in string constants\r\n");
}

TEST(ParserStatements, StatementLines) {
    const ParsedScript parsed = ParseScript(
        "try {\n"                  // 0
        "  f();\n"                 // 1
        "} catch (e if e) {\n"     // 2
        "  g();\n"                 // 3
        "} catch (e) {\n"          // 4
        "}\n"                      // 5
        "switch (x) {\n"           // 6
        "case 1:\n"                // 7
        "  a();\n"                 // 8
        "}\n"                      // 9
        "function f() {\n"         // 10
        "  return 1;\n"            // 11
        "}\n");                    // 12
    // The checks below go through the tree, so the test must stop here when there is none. The
    // function adds no entry to main, which holds the try and the switch.
    ASSERT_NE(parsed.tree, nullptr) << parsed.messages;
    const auto& statement = parsed.tree->main.at(0)->As<TryNode>();
    EXPECT_EQ(statement.line, 0);
    EXPECT_EQ(statement.lineAfterBody, 2);
    EXPECT_EQ(statement.endLine, 5);
    const auto& firstCatch = statement.catches->As<CatchClauseNode>();
    EXPECT_EQ(firstCatch.lineAfterLastClause, 5);
    // With two clauses the first one carries the line and the second keeps 0, so code that needs
    // it has to read it from the head of the list.
    EXPECT_EQ(statement.catches->next->As<CatchClauseNode>().lineAfterLastClause, 0);

    const auto& choice = parsed.tree->main.at(1)->As<SwitchNode>();
    EXPECT_EQ(choice.line, 6);
    EXPECT_EQ(choice.endLine, 9);
    EXPECT_EQ(choice.clauses->As<CaseClauseNode>().lineAfter, 8);

    const FunctionNode& function = *parsed.tree->functions.at(0);
    EXPECT_EQ(function.line, 10);
    // bodyLine is the line of the closing brace; the line of the first statement is in the body
    // node itself.
    EXPECT_EQ(function.bodyLine, 12);
    EXPECT_EQ(function.body->line, 11);
}

} // namespace
} // namespace lumox::compiler
