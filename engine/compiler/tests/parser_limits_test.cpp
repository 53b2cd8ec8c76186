/*
 * Feeds the parser generated scripts that are very deep or very long and checks which of them give
 * a tree and which the single nesting error. A NestingCase turns a number into a script through
 * Repeat, and the tests vary that number below, around and far above the limits in Parser. Deep
 * nesting and long operator chains must be refused, while long lists, many statements and long
 * texts must parse.
 */
#include "engine/compiler/parser.h"
#include "parse_helpers.h"

#include <gtest/gtest.h>


namespace lumox::compiler {
namespace {

using testing::SyntaxError;

// The cast needs times to be zero or more: a negative number would turn into a huge size for
// reserve.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The construct nested n levels deep: prefix, n times open, middle, n times close, suffix.
struct NestingCase {
    const char* name;
    const char* prefix;
    const char* open;
    const char* middle;
    const char* close;
    const char* suffix;

    // For the conditionals case, Make(2) gives `a ? a ? b : c : c`. An empty close suits
    // constructs that need no closer, such as `!!x`.
    std::string Make(int n) const {
        std::string out = prefix;
        out += Repeat(open, n);
        out += middle;
        out += Repeat(close, n);
        out += suffix;
        return out;
    }
};

// One repetition is not the same depth in every case: the loops case opens two statements, a while
// and a for, where the blocks case opens one.
const NestingCase kNestingCases[] = {
    {"parentheses", "", "(", "x", ")", ""},
    {"unary operators", "", "!", "x", "", ""},
    {"new", "", "new ", "X", "", ""},
    {"array literals", "", "[", "", "]", ""},
    {"object literals", "x = ", "{a:", "1", "}", ""},
    {"arguments", "", "f(", "", ")", ""},
    {"indexes", "a", "[a", "", "]", ""},
    {"conditionals", "", "a ? ", "b", " : c", ""},
    {"assignments", "", "a = ", "1", "", ""},
    {"blocks", "", "{", "", "}", ""},
    {"if statements", "", "if (x) ", ";", "", ""},
    {"else-if chains", "", "if (a) ; else ", ";", "", ""},
    {"loops", "", "while (x) for (;;) ", ";", "", ""},
    {"function expressions", "", "x = function () {", "", "}", ""},
    {"structures", "struct {", "struct {", "int a;", "} m;", "} T;"},
};

TEST(ParserLimits, ModerateNestingParses) {
    for (const NestingCase& c : kNestingCases) {
        const ParsedScript parsed = ParseScript(c.Make(40));
        EXPECT_NE(parsed.tree, nullptr) << c.name << ": " << parsed.messages;
    }
}

TEST(ParserLimits, DeepNestingIsASyntaxErrorNotACrash) {
    const std::string expected = SyntaxError(0, Parser::kTooDeeplyNested);
    for (const NestingCase& c : kNestingCases) {
        EXPECT_EQ(testing::Messages(c.Make(100000)), expected) << c.name;
    }
    // Unclosed nesting stops at the limit too, before the missing closers are noticed.
    EXPECT_EQ(testing::Messages(Repeat("(", 100000)), expected);
    EXPECT_EQ(testing::Messages(Repeat("{", 100000)), expected);
}

// Around the limit the parse recurses deepest: it must finish either way, with a tree or with
// the one error line.
TEST(ParserLimits, DeepestAcceptedNestingFitsTheStack) {
    const std::string tooDeep = SyntaxError(0, Parser::kTooDeeplyNested);
    for (const NestingCase& c : kNestingCases) {
        // The range begins below half the limit because a case that uses two levels per repetition
        // gets there at about n = limit / 2, and one that uses a single level at about n = limit.
        for (int n = Parser::kMaxNestingDepth / 2 - 4; n <= Parser::kMaxNestingDepth + 1; ++n) {
            const ParsedScript parsed = ParseScript(c.Make(n));
            if (parsed.tree == nullptr) {
                ASSERT_EQ(parsed.messages, tooDeep) << c.name << " nested " << n;
            }
        }
    }
}

TEST(ParserLimits, NestingLimitIsExact) {
    // Each level of `{` is one statement, so the blocks reach the limit exactly.
    const int limit = Parser::kMaxNestingDepth;
    const NestingCase blocks = {"blocks", "", "{", "", "}", ""};
    EXPECT_NE(ParseScript(blocks.Make(limit)).tree, nullptr);
    EXPECT_EQ(testing::Messages(blocks.Make(limit + 1)), SyntaxError(0, Parser::kTooDeeplyNested));
}

// Long chains build deep trees without recursing in the parser; their height is bounded so
// that every later walk of the tree is bounded too.
TEST(ParserLimits, TreeHeightIsBounded) {
    const NestingCase chains[] = {
        {"sums", "a", " + a", "", "", ""},
        {"comma lists", "a", ", a", "", "", ""},
        {"member chains", "a", ".b", "", "", ""},
        {"call chains", "f", "()", "", "", ""},
        {"mixed", "x = ", "a.b[c](d) * ", "1", "", ""},
    };
    const std::string expected = SyntaxError(0, Parser::kTooDeeplyNested);
    for (const NestingCase& c : chains) {
        // The mixed case has four operators per repetition. With n at a fifth of the limit they
        // add at most four fifths of it, even if each one raises the tree by a level.
        EXPECT_NE(ParseScript(c.Make(Parser::kMaxTreeHeight / 5)).tree, nullptr) << c.name;
        EXPECT_EQ(testing::Messages(c.Make(100000)), expected) << c.name;
    }
}

TEST(ParserLimits, ManyStatementsAndLongListsAreFlat) {
    const ParsedScript statements = ParseScript(Repeat("x = x + 1;\n", 100000));
    ASSERT_NE(statements.tree, nullptr);
    EXPECT_EQ(statements.tree->main.size(), 100000u);

    // The last argument and the bracket sit in middle, so 50000 repetitions of `1, ` plus the `2`
    // make 50001 arguments. The stored count and the linked list are checked separately.
    const ParsedScript arguments = ParseScript(NestingCase{"", "f(", "1, ", "2)", "", ""}.Make(50000));
    ASSERT_NE(arguments.tree, nullptr);
    const auto& call = arguments.tree->main.at(0)->As<ExpressionStatementNode>().expression->As<CallNode>();
    EXPECT_EQ(call.argumentCount, 50001);
    EXPECT_EQ(ListLength(call.arguments), 50001);

    const ParsedScript block = ParseScript(NestingCase{"", "{", "a;", "}", "", ""}.Make(50000));
    ASSERT_NE(block.tree, nullptr);
    EXPECT_EQ(ListLength(block.tree->main.at(0)->As<BlockNode>().statements), 50000);
}

TEST(ParserLimits, LongTextsHaveNoLimit) {
    const std::string name = Repeat("n", 100000);
    const std::string text = Repeat("t", 100000);
    std::string source = name;
    source += " = '";
    source += text;
    source += "'";
    const ParsedScript parsed = ParseScript(source);
    ASSERT_NE(parsed.tree, nullptr);
    const auto& assignment = parsed.tree->main.at(0)->As<ExpressionStatementNode>().expression->As<AssignmentNode>();
    // Comparing the full texts, not just their lengths, also shows a name or string that was cut
    // or altered.
    EXPECT_EQ(assignment.target->As<IdentifierNode>().name, name);
    EXPECT_EQ(assignment.value->As<StringNode>().text, text);
}

} // namespace
} // namespace lumox::compiler
