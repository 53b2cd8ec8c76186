// The compiler entry: messages handed to the engine's error buffer, files, and the deepest
// trees the parser accepts, generated without running out of stack.
#include "engine/compiler/compile_options.h"
#include "engine/compiler/compiler.h"
#include "engine/compiler/parser.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace lumox::compiler {
namespace {

// Each test gets an engine of its own, so text left in one error buffer can not reach the next
// test.
class CompilerEntry : public ::testing::Test {
protected:
    void SetUp() override { engine = NewEngine(); ASSERT_NE(engine, nullptr); }
    void TearDown() override { DestroyEngine(engine); }
    Engine* engine = nullptr;
    std::vector<std::uint8_t> module;
};

TEST_F(CompilerEntry, SuccessLeavesOnlyTheWarningsInTheErrorBuffer) {
    // Old text is put in first to show that CompileText replaces the buffer even when it has
    // nothing to report.
    std::strcpy(engine->errorBuffer, "old text");
    EXPECT_TRUE(CompileText(*engine, "x = 1;", 0, module));
    EXPECT_STREQ(engine->errorBuffer, "");
    EXPECT_GT(module.size(), 56u);
    // A missing semicolon is only a warning: the call still succeeds and the module is built.
    EXPECT_TRUE(CompileText(*engine, "x = 1\ny = 2;", kCompileWarnMissingSemicolons, module));
    EXPECT_STREQ(engine->errorBuffer, "warning: line 0: missing ;\r\n");
}

TEST_F(CompilerEntry, FailureLeavesTheErrorLineAndNoModule) {
    EXPECT_FALSE(CompileText(*engine, "x = 1;\nbreak;", 0, module));
    EXPECT_STREQ(engine->errorBuffer, "error: line 1: invalid break\r\n");
    EXPECT_TRUE(module.empty());
}

TEST_F(CompilerEntry, TextEndsAtItsFirstNul) {
    // The length 13 is given because a view made from the plain literal would end at the NUL by
    // itself. If the compiler read on, the break behind the NUL would be refused.
    EXPECT_TRUE(CompileText(*engine, std::string_view("x = 1;\0break;", 13), 0, module));
}

TEST_F(CompilerEntry, LongMessagesKeepTheirFirst1023Bytes) {
    std::string text;
    // Each warning takes at least 28 bytes, so about 200 of them come to more than 5000 and can
    // not fit.
    for (int i = 0; i < 200; ++i) {
        text += "x = 1\n";
    }
    EXPECT_TRUE(CompileText(*engine, text, kCompileWarnMissingSemicolons, module));
    // The cut must leave room for the closing NUL; otherwise strlen would run past the buffer.
    EXPECT_EQ(std::strlen(engine->errorBuffer), kErrorBufferSize - 1);
    // rfind with position 0 can match only at the very start, so this checks that the beginning of
    // the messages is kept and the end is lost.
    EXPECT_EQ(std::string(engine->errorBuffer).rfind("warning: line 0: missing ;\r\nwarning: line 1:", 0), 0u);
}

TEST_F(CompilerEntry, FilesAreCompiledUnderTheirPath) {
    const std::string path = ::testing::TempDir() + "entry_test.lxs";
    // The stream is a temporary, so it is closed, and the text written out, at the end of this
    // statement, before the compiler opens the file.
    std::ofstream(path, std::ios::binary) << "x = 1;\n";
    // The path reaches the module only through the line table, so the search below needs this
    // flag.
    EXPECT_TRUE(CompileFile(*engine, path, kCompileLineTable, module));
    const std::string bytes(module.begin(), module.end());
    EXPECT_NE(bytes.find(path), std::string::npos); // the source name record
    std::remove(path.c_str());
}

TEST_F(CompilerEntry, MissingFileAppendsToTheErrorBuffer) {
    std::strcpy(engine->errorBuffer, "before; ");
    EXPECT_FALSE(CompileFile(*engine, "/no/such/file.lxs", 0, module));
    // Here the message is added behind the present text, whereas CompileText replaces it, and it
    // ends in a bare line feed instead of the "\r\n" of the compiler's own lines.
    EXPECT_STREQ(engine->errorBuffer, "before; can't open the script file: /no/such/file.lxs\n");
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The deepest input of each shape that still parses: the generator walks it recursively.
TEST(CompilerDepth, DeepestAcceptedTreesCompile) {
    // A source is n times open, the middle once, then n times close. With n = 2 the first shape
    // gives "((x))". Shapes with an empty open grow to the left instead, as in "a + a + a".
    const struct {
        const char* open;
        const char* middle;
        const char* close;
    } shapes[] = {
        {"(", "x", ")"}, {"!", "x", ""}, {"- ", "x", ""}, {"[", "", "]"}, {"f(", "", ")"},
        {"a ? ", "b", " : c"}, {"a = ", "1", ""}, {"{", "", "}"}, {"if (x) ", ";", ""},
        {"while (x) for (;;) ", ";", ""}, {"try { ", "throw 1;", " } catch (e if e) { } finally { }"},
        {"switch (x) { case 1: ", "break;", " }"}, {"with (o) ", "x = 1;", ""},
        {"", "a", " + a"}, {"", "a", ".b"}, {"", "f", "()"}, {"a[", "0", "]"},
    };
    for (const auto& shape : shapes) {
        int deepest = 0;
        CompileOutput output;
        // One repetition may cost more than one level of the tree, so the count starts at the
        // parser's limit and shrinks by a tenth until a source compiles: 100 would be followed by
        // 90, 81 and 72. The result is close to the deepest accepted input, not exactly it.
        // Integer division takes 1 to 0, so the loop ends.
        for (int n = Parser::kMaxTreeHeight; n > 0; n = n * 9 / 10) {
            output = Compile(Repeat(shape.open, n) + shape.middle + Repeat(shape.close, n) + ";", "string", 0);
            if (output.ok) {
                deepest = n;
                break;
            }
        }
        // If no size compiled, deepest is still 0 and the messages shown are those of the smallest
        // attempt.
        EXPECT_GT(deepest, 10) << shape.open << shape.middle << shape.close << ": " << output.messages;
    }
}

} // namespace
} // namespace lumox::compiler
