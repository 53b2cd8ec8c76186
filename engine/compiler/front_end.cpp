/*
 * Sets up source, diagnostics, lexer and parser for one script, runs the parse, and hands over the
 * tree only if no error was thrown.
 */
#include "engine/compiler/front_end.h"

#include "engine/compiler/char_source.h"
#include "engine/compiler/diagnostics.h"
#include "engine/compiler/keyword_table.h"
#include "engine/compiler/lexer.h"
#include "engine/compiler/parser.h"

namespace lumox::compiler {

ParsedScript ParseScript(std::string_view text, const CompileOptions& options, std::string name) {
    // Built on the first call and shared by later ones; the lexer takes it as const.
    static const KeywordTable keywords;
    CharSource source(text, std::move(name));
    Diagnostics diagnostics;
    Lexer lexer(source, diagnostics, keywords, options.strictStrings);
    auto tree = std::make_unique<SyntaxTree>();
    Parser parser(lexer, diagnostics, *tree, options);
    ParsedScript result;
    try {
        parser.ParseProgram();
        result.tree = std::move(tree);
    } catch (const CompileError&) {
        // the error line is in the messages; no partial tree is used
    }
    // Reached with and without an error, so warnings come along with a finished tree too.
    result.messages = diagnostics.messages();
    return result;
}

} // namespace lumox::compiler
