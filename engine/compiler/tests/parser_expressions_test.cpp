/*
 * Checks the expression parser from three sides: the shape of the tree, the diagnostics for broken
 * input, and the type hint and line stored in nodes. The first two compare complete text through
 * the shared table helpers. The last two need fields that those dumps do not show, so they parse
 * directly and walk from the first top-level statement down to the node of interest. Those walks
 * depend on the exact node kinds, so a change in tree shape affects them as well as the dumps.
 */
#include "engine/compiler/syntax_tree.h"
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

// The two long operator chains list the precedence levels in opposite directions: with the
// tightest operator last the tree nests to the right, with it first to the left, so together they
// fix the order from || up to *. Parentheses leave no node behind. A newline before ++ keeps it
// from being a postfix operator. In new a.b.C(1).d the member chain up to the first parenthesis is
// the constructor, and .d applies to the new object.
TEST(ParserExpressions, Trees) {
    // Array commas separate slots, so a nonempty list has one more slot than commas: [1,2,] has
    // three, the last one empty, and [,,] has three empty ones. A trailing comma in a call or an
    // object literal adds nothing. A function expression is printed as a function of its own, and
    // the assignment refers to it by name, which is generated as @F_0 when the source gives none.
    const TreeCase cases[] = {
        // Precedence and associativity.
        {"a + b * c", "(expr (+ a (* b c)))\n"},
        {"a - b - c", "(expr (- (- a b) c))\n"},
        {"a || b && c | d ^ e & f == g < h << i + j * k",
         "(expr (|| a (&& b (| c (^ d (& e (== f (< g (<< h (+ i (* j k)))))))))))\n"},
        {"a * b + c << d < e == f & g ^ h | i && j || k",
         "(expr (|| (&& (| (^ (& (== (< (<< (+ (* a b) c) d) e) f) g) h) i) j) k))\n"},
        {"a != b === c !== d", "(expr (!== (=== (!= a b) c) d))\n"},
        {"a <= b >= c > d >> e >>> f % g / h", "(expr (> (>= (<= a b) c) (>>> (>> d e) (/ (% f g) h))))\n"},
        {"(a + b) * c", "(expr (* (+ a b) c))\n"},
        {"a, b, c", "(expr (, (, a b) c))\n"},
        {"a ? b : c ? d : e", "(expr (? a b (? c d e)))\n"},
        {"a ? b = 1 : c", "(expr (? a (= b 1) c))\n"},
        // Assignments are right-associative.
        {"a = b = c", "(expr (= a (= b c)))\n"},
        {"a += b -= c", "(expr (+= a (-= b c)))\n"},
        {"a *= 1; a /= 1; a %= 1; a <<= 1; a >>= 1; a >>>= 1; a &= 1; a ^= 1; a |= 1",
         "(expr (*= a 1))\n(expr (/= a 1))\n(expr (%= a 1))\n(expr (<<= a 1))\n(expr (>>= a 1))\n"
         "(expr (>>>= a 1))\n(expr (&= a 1))\n(expr (^= a 1))\n(expr (|= a 1))\n"},
        {"o.p = o[k] = f().q = 1", "(expr (= (. o p) (= ([] o k) (= (. (call f) q) 1))))\n"},
        {"(a) = 1", "(expr (= a 1))\n"},
        {"1 = 2; this = x; [a] = b", "(expr (= 1 2))\n(expr (= this x))\n(expr (= (array a) b))\n"},
        // Unary and postfix operators.
        {"-a; +a; ~a; !a; - -a; !!a", "(expr (- a))\n(expr (+ a))\n(expr (~ a))\n(expr (! a))\n"
                                      "(expr (- (- a)))\n(expr (! (! a)))\n"},
        {"typeof a; void 0; delete o.p; ++a; --a", "(expr (typeof a))\n(expr (void 0))\n"
                                                  "(expr (delete (. o p)))\n(expr (++ a))\n(expr (-- a))\n"},
        {"a++; a--; -a++", "(expr (post++ a))\n(expr (post-- a))\n(expr (- (post++ a)))\n"},
        {"a\n++b", "(expr a)\n(expr (++ b))\n"},
        {"a+++b", "(expr (+ (post++ a) b))\n"},
        // Calls, members, indexes and new; argument lists are last first.
        {"f(1, 2, 3)", "(expr (call f 3 2 1))\n"},
        {"f(\"a\", 2)", "(expr (call f 2 \"a\"))\n"},
        {"f(); f(a,)", "(expr (call f))\n(expr (call f a))\n"},
        {"o.m(1)(2)[3].p", "(expr (. ([] (call (call (. o m) 1) 2) 3) p))\n"},
        {"a.b[c, d].e", "(expr (. ([] (. a b) (, c d)) e))\n"},
        {"new X; new X(1, 2)", "(expr (new X))\n(expr (new X 2 1))\n"},
        {"new a.b.C(1).d", "(expr (. (new (. (. a b) C) 1) d))\n"},
        {"new new X()(); new X()(1)", "(expr (new (new X)))\n(expr (call (new X) 1))\n"},
        {"o.arguments", "(expr (. o arguments))\n"},
        // Literals; element and property lists are last first.
        {"x = [this, null, true, false, undefined, 1.5, 'str', 7]",
         "(expr (= x (array 7 \"str\" (number 1.5) undefined false true null this)))\n"},
        {"[]; [5]; [1,2]; [1,,2]; [,]; [1,2,]; [,,]",
         "(expr (array))\n(expr (array 5))\n(expr (array 2 1))\n(expr (array 2 empty 1))\n"
         "(expr (array empty empty))\n(expr (array empty 2 1))\n(expr (array empty empty empty))\n"},
        {"x = {a:1, \"b\":2, 3:4}", "(expr (= x (object (3 4) (\"b\" 2) (a 1))))\n"},
        {"x = {}; x = {a: {b: 1},}", "(expr (= x (object)))\n(expr (= x (object (a (object (b 1))))))\n"},
        {"x = /ab+c/gi; y = /a\\/b/", "(expr (= x (regexp \"ab+c\" gi)))\n(expr (= y (regexp \"a\\\\/b\")))\n"},
        {"x = a / b / c", "(expr (= x (/ (/ a b) c)))\n"},
        {"f(/x/, 1)", "(expr (call f 1 (regexp \"x\")))\n"},
        // A function expression stands only on the right of a plain assignment.
        {"x = function (a, b) { return a + b; }",
         "(function @F_0 - (a b) (return (+ a b)))\n(expr (= x @F_0))\n"},
        {"o.f = function g() {}", "(function g g ())\n(expr (= (. o f) g))\n"},
    };
    ExpectTrees(cases);
}

TEST(ParserExpressions, SyntaxErrors) {
    const ErrorCase cases[] = {
        {"a = ", 0, "invalid expression"},
        {"a +", 0, "invalid expression"},
        {"a ||\n", 0, "invalid expression"},
        {"-", 0, "invalid expression"},
        {"a, ", 0, "invalid expression"},
        {"a ? b", 0, "missing : in conditional expression"},
        {"a ? : c", 0, "invalid expression"},
        {"a ? b :", 0, "invalid expression"},
        {"f(a b)", 0, "missing ) after argument list"},
        {"f(a,\n b c)", 1, "missing ) after argument list"},
        {"f(,)", 0, "invalid expression"},
        {"g(function () {})", 0, "invalid expression"},
        {"o[1", 0, "missing ] in index expression"},
        {"o[]", 0, "invalid expression"},
        {"o. 1", 0, "illegal identifier"},
        {"o.if", 0, "illegal identifier"},
        {"(a", 0, "invalid expression"},
        {"()", 0, "invalid expression"},
        {"[1 2]", 0, "missing ] after element list"},
        {"[1,\n2\n3]", 2, "missing ] after element list"},
        {"[1", 0, "missing ] after element list"},
        {"x = {a 1}", 0, "missing : after property id"},
        {"x = {1.5: 1}", 0, "invalid property id"},
        {"x = {if: 1}", 0, "invalid property id"},
        {"x = {,}", 0, "invalid property id"},
        {"x = {a: 1 b: 2}", 0, "missing } after property list"},
        {"x = {a: }", 0, "invalid expression"},
        {"new", 0, "invalid expression"},
        {"new ;", 0, "invalid expression"},
        {"x = function", 0, "missing ( before formal parameters"},
        {"x += function () {}", 0, "invalid expression"},
    };
    ExpectSyntaxErrors(cases);
    // Only the semicolon rule complains when a non-target is followed by an assignment.
    EXPECT_EQ(Tree("a + b = c"), "failed: error: line 0: missing ;\r\n");
    // These texts are spelled out because SyntaxError would add "syntax error: ", which the
    // semicolon diagnostic does not have.
    EXPECT_EQ(Tree("o.1"), "failed: error: line 0: missing ;\r\n"); // o, then the number .1
    // An object literal is no assignment target, unlike the array in [a] = b, so the statement
    // ends after the brace and the second = stands where a semicolon is expected.
    EXPECT_EQ(Tree("x = {a: 1} = 2"), "failed: error: line 0: missing ;\r\n");
}

// The statement's expression, or the value of `x = ...`.
const Node* ValueOf(const SyntaxTree& tree) {
    // Needs a first statement that is an expression statement; at() throws if there is none. The
    // result points to a node of the given tree, so keep the parsed script while using it.
    const Node* expression = tree.main.at(0)->As<ExpressionStatementNode>().expression;
    // Only the outermost assignment is removed: for a = b = c the result is the inner assignment.
    if (expression->kind == NodeKind::Assignment) {
        return expression->As<AssignmentNode>().value;
    }
    return expression;
}

// The comparisons give Boolean whatever their operands are. && and || do so only when both sides
// are Boolean, so a && c < d stays Unknown. No hint is derived for !a, nor for a conditional, even
// with two Boolean branches. Parentheses keep the inner hint.
TEST(ParserExpressions, TypeHints) {
    const std::pair<const char*, TypeHint> cases[] = {
        {"x = null", TypeHint::Null},           {"x = true", TypeHint::Boolean},
        {"x = false", TypeHint::Boolean},       {"x = 1", TypeHint::Integer},
        {"x = 1.5", TypeHint::Double},          {"x = 's'", TypeHint::String},
        {"x = []", TypeHint::Array},            {"x = {}", TypeHint::Object},
        {"x = /a/", TypeHint::RegExp},          {"x = undefined", TypeHint::Unknown},
        {"x = this", TypeHint::Unknown},        {"x = a", TypeHint::Unknown},
        {"a == b", TypeHint::Boolean},          {"a !== b", TypeHint::Boolean},
        {"a < b", TypeHint::Boolean},           {"a >= b", TypeHint::Boolean},
        {"a == b && c < d", TypeHint::Boolean}, {"true || false", TypeHint::Boolean},
        {"a && c < d", TypeHint::Unknown},      {"a == b || c", TypeHint::Unknown},
        {"!a", TypeHint::Unknown},              {"a + b", TypeHint::Unknown},
        {"a & b", TypeHint::Unknown},           {"(a == b)", TypeHint::Boolean},
        {"a ? true : false", TypeHint::Unknown}, {"f()", TypeHint::Unknown},
    };
    for (const auto& [source, type] : cases) {
        const ParsedScript parsed = ParseScript(source);
        // Must stop the test, since the next line dereferences the tree; a wrong hint only fails
        // its own case and the loop goes on.
        ASSERT_NE(parsed.tree, nullptr) << source;
        EXPECT_EQ(ValueOf(*parsed.tree)->type, type) << "source: " << source;
    }
}

// The source puts nearly every token on a line of its own, so each expected number identifies one
// token: a on 1, + on 2, f on 3, the parenthesis on 4 and the argument on 5.
TEST(ParserExpressions, NodeLinesAreTheirFirstOrOperatorTokens) {
    const ParsedScript parsed = ParseScript("x =\n a\n +\n f\n (\n 1)");
    ASSERT_NE(parsed.tree, nullptr);
    const auto& assignment = parsed.tree->main.at(0)->As<ExpressionStatementNode>().expression->As<AssignmentNode>();
    EXPECT_EQ(assignment.line, 0);
    const auto& sum = assignment.value->As<BinaryNode>();
    EXPECT_EQ(sum.line, 2);
    EXPECT_EQ(sum.left->line, 1);
    EXPECT_EQ(sum.right->line, 4);                                   // the call: its '('
    // The callee keeps its own line, and the newline between it and the parenthesis does not end
    // the statement.
    EXPECT_EQ(sum.right->As<CallNode>().callee->line, 3);
    // With a single argument, the reversed order of argument lists has no effect on this check.
    EXPECT_EQ(sum.right->As<CallNode>().arguments->line, 5);
    EXPECT_EQ(sum.right->As<CallNode>().argumentCount, 1);
}

} // namespace
} // namespace lumox::compiler
