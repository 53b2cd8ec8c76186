// A compact S-expression dump of syntax trees, for tests and debugging.
#pragma once

#include "engine/compiler/syntax_tree.h"

#include <string>

namespace lumox::compiler {

// One node and everything below it, on one line: `(+ a (call f 2 "x"))`. Lists are printed in
// the order they are linked (argument, element and property lists last first).
std::string DumpNode(const Node* node);

// The whole program: one line per entry of the function list, in list order,
// then one line per top-level statement.
std::string DumpProgram(const SyntaxTree& tree);

} // namespace lumox::compiler
