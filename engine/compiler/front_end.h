// The front end in one call: script text in, syntax tree and diagnostics out. The code
// generator drives Lexer and Parser itself, so that its own diagnostics join the same buffer;
// this entry serves tools, tests and the fuzzer.
#pragma once

#include "engine/compiler/compile_options.h"
#include "engine/compiler/syntax_tree.h"

#include <memory>
#include <string>
#include <string_view>

namespace lumox::compiler {

struct ParsedScript {
    std::unique_ptr<SyntaxTree> tree; // nullptr when an error ended the parse
    std::string messages;             // the diagnostic lines, warnings included
};

// The text ends at its first NUL byte; `name` is the source name ("string" for text).
ParsedScript ParseScript(std::string_view text, const CompileOptions& options = {},
                         std::string name = "string");

} // namespace lumox::compiler
