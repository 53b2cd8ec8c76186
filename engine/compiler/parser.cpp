/*
 * Drives the parse of the top level and supplies the token, semicolon and tree-height helpers that
 * the grammar rules share. Tokens are pulled from the lexer on demand into a single held slot,
 * which Peek fills and Consume empties. Consuming also moves currentLine_, which places the error
 * messages and decides the semicolon rule, so peeking alone affects neither.
 */
#include "engine/compiler/parser.h"

#include "engine/compiler/parser_nesting.h"

#include <algorithm>

namespace lumox::compiler {

Parser::Parser(Lexer& lexer, Diagnostics& diagnostics, SyntaxTree& tree, const CompileOptions& options)
    : lexer_(lexer), diagnostics_(diagnostics), tree_(tree), options_(options) {}

void Parser::ParseProgram() {
    while (!PeekIs(tok::End)) {
        if (PeekIs(tok::Function)) {
            ParseFunction(); // a top-level declaration goes to the function list only
            continue;
        }
        Node* statement = ParseStatement();
        if (statement == nullptr) {
            SyntaxError("invalid statement");
        }
        if (statement->kind == NodeKind::Var) {
            statement->As<VarNode>().global = true;
        }
        tree_.main.push_back(statement);
    }
}

// The reference points at the held slot, whose text Consume moves out and whose content the next
// fetch replaces; copy what is needed beyond that.
const Token& Parser::Peek() {
    if (!holding_) {
        held_ = lexer_.NextToken();
        holding_ = true;
    }
    return held_;
}

Token Parser::Consume() {
    Token token;
    if (holding_) {
        token = std::move(held_);
        holding_ = false;
    } else {
        token = lexer_.NextToken();
    }
    currentLine_ = token.line;
    // Counted on consumption, so ParseFunction can compare the count before and after a body to
    // learn whether the name occurred in it.
    if (token.kind == tok::Identifier && token.text == "arguments") {
        ++argumentsCount_;
    }
    return token;
}

bool Parser::Accept(int kind) {
    if (!PeekIs(kind)) {
        return false;
    }
    Consume();
    return true;
}

void Parser::Expect(int kind, const char* message) {
    // Consumed before the test, so the error carries the line of the offending token.
    if (Consume().kind != kind) {
        SyntaxError(message);
    }
}

void Parser::SyntaxErrorAt(int line, const char* message) {
    diagnostics_.Error(line, "syntax error: %s", message);
}

void Parser::SemicolonRule() {
    const Token& next = Peek();
    if (next.kind == ';') {
        Consume();
        return;
    }
    if (next.kind == '}' || next.kind == tok::End || next.line > currentLine_) {
        ++semicolonsSupplied_;
        if (options_.warnMissingSemicolons) {
            diagnostics_.Warning(currentLine_, "missing ;");
        }
        return;
    }
    diagnostics_.Error(currentLine_, "missing ;");
}

void Parser::SetHeight(Node* node, std::initializer_list<const Node*> children) {
    int highest = 0;
    for (const Node* child : children) {
        if (child != nullptr) {
            highest = std::max(highest, child->height);
        }
    }
    node->height = highest + 1;
    if (node->height > kMaxTreeHeight) {
        SyntaxError(kTooDeeplyNested);
    }
}

// Raises the height over a sibling list as well: children of height 2 and a list whose highest
// node is 5 give 6. The limit is tested again because SetHeight saw only the children.
void Parser::SetHeightWithList(Node* node, const Node* list, std::initializer_list<const Node*> children) {
    SetHeight(node, children);
    for (; list != nullptr; list = list->next) {
        node->height = std::max(node->height, list->height + 1);
    }
    if (node->height > kMaxTreeHeight) {
        SyntaxError(kTooDeeplyNested);
    }
}

} // namespace lumox::compiler
