// Helpers of the parser tests: source text in, tree dump or diagnostics out.
#pragma once

#include "engine/compiler/front_end.h"
#include "engine/compiler/tree_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lumox::compiler::testing {

// The program's dump (one line per function, then per top-level statement, each ending in
// "\n"), or "failed: " and the diagnostics.
inline std::string Tree(std::string_view source, const CompileOptions& options = {}) {
    const ParsedScript parsed = ParseScript(source, options);
    if (parsed.tree == nullptr) {
        return "failed: " + parsed.messages;
    }
    return DumpProgram(*parsed.tree);
}

inline std::string Messages(std::string_view source, const CompileOptions& options = {}) {
    return ParseScript(source, options).messages;
}

inline std::string SyntaxError(int line, const std::string& message) {
    return "error: line " + std::to_string(line) + ": syntax error: " + message + "\r\n";
}

inline CompileOptions WarnMissingSemicolons() { return CompileOptions::FromFlags(kCompileWarnMissingSemicolons); }

struct TreeCase {
    std::string source;
    std::string tree;
};

struct ErrorCase {
    std::string source;
    int line;
    std::string message; // a syntax error's message, without the prefix
};

// Each source must give its tree.
template <std::size_t N> void ExpectTrees(const TreeCase (&cases)[N]) {
    for (const TreeCase& c : cases) {
        EXPECT_EQ(Tree(c.source), c.tree) << "source: " << c.source;
    }
}

// Each source must fail with exactly its syntax error.
template <std::size_t N> void ExpectSyntaxErrors(const ErrorCase (&cases)[N]) {
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(Tree(c.source), "failed: " + SyntaxError(c.line, c.message)) << "source: " << c.source;
    }
}

} // namespace lumox::compiler::testing
