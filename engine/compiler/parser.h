// The parser: recursive descent with one token of look-ahead. It builds the syntax tree and the
// two lists the code generator consumes (every function, and the top-level statements), and
// turns `struct` and `dllimport` declarations into ordinary nodes. The first error ends the
// parse through the diagnostic channel; there is no recovery.
//
// Its statements, expressions and declarations are in parser_statements.cpp,
// parser_expressions.cpp and parser_declarations.cpp.
#pragma once

#include "engine/compiler/compile_options.h"
#include "engine/compiler/diagnostics.h"
#include "engine/compiler/lexer.h"
#include "engine/compiler/name_set.h"
#include "engine/compiler/syntax_tree.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace lumox::compiler {

class Parser {
public:
    // Nesting of statements, expressions and declarations the parser descends into; deeper input
    // is a syntax error, so the parse never runs out of stack.
    static constexpr int kMaxNestingDepth = 200;
    // The height of any tree the parser returns, so that walking it recursively is safe too
    // (long operator chains such as a + b + ... build deep trees without nesting).
    static constexpr int kMaxTreeHeight = 1000;
    static constexpr const char* kTooDeeplyNested = "program too deeply nested";

    Parser(Lexer& lexer, Diagnostics& diagnostics, SyntaxTree& tree, const CompileOptions& options);

    // Parses source elements up to the end of input into tree.functions and tree.main.
    void ParseProgram();

    // Statistics: semicolons the semicolon rule supplied.
    int semicolonsSupplied() const { return semicolonsSupplied_; }

private:
    class NestingGuard;

    // Tokens.
    const Token& Peek();
    Token Consume();
    bool PeekIs(int kind) { return Peek().kind == kind; }
    bool Accept(int kind);
    // Consumes the next token and raises the syntax error unless it is `kind`.
    void Expect(int kind, const char* message);
    [[noreturn]] void SyntaxError(const char* message) { SyntaxErrorAt(currentLine_, message); }
    [[noreturn]] void SyntaxErrorAt(int line, const char* message);
    void SemicolonRule();

    // Heights: node->height = 1 + the highest child, within kMaxTreeHeight.
    void SetHeight(Node* node, std::initializer_list<const Node*> children);
    void SetHeightWithList(Node* node, const Node* list, std::initializer_list<const Node*> children = {});

    // Statements (parser_statements.cpp).
    Node* ParseStatement();
    Node* ParseBlock();
    Node* ParseStatementList(const char* missingBraceMessage, int& closingLine);
    Node* ParseFunctionStatement();
    Node* ParseVarStatement();
    Node* ParseDeclarators(int varLine, int& count);
    Node* ParseIf();
    Node* ParseDoWhile();
    Node* ParseWhile();
    Node* ParseFor();
    Node* ParseExpressionStatement();
    Node* ParseJump(NodeKind kind);
    Node* ParseReturn();
    Node* ParseSwitch();
    Node* ParseWith();
    Node* ParseTry();
    Node* ParseThrow();
    Node* ParseParenthesised(const char* missingOpen, const char* invalid, const char* missingClose);
    Node* RequireStatement(const char* message);

    // Expressions (parser_expressions.cpp).
    Node* ParseExpression();
    Node* ParseAssignment();
    Node* ParseConditional();
    Node* ParseBinary(int minimumLevel);
    Node* ParseUnary();
    Node* ParsePostfix();
    Node* ParseCall();
    Node* ParseMember();
    Node* ParseMemberSuffix(Node* object); // one `[ expression ]` or `. ident`, or nullptr
    Node* ParsePrimary();
    void ParseArguments(CallNode& call);
    Node* ParseArrayLiteral();
    Node* ParseObjectLiteral();
    Node* RequireAssignment();

    // Declarations (parser_declarations.cpp).
    FunctionNode* ParseFunction();
    std::string NextAnonymousName();
    Node* ParseStructDeclaration();
    std::string ParseStructMembers();
    std::string ParseStructMember(std::vector<std::string>& names);
    std::string ParseMemberCount();
    std::optional<std::string> ParseTypeText();
    Node* ParseDllImport();

    Lexer& lexer_;
    Diagnostics& diagnostics_;
    SyntaxTree& tree_;
    CompileOptions options_;

    bool holding_ = false; // a look-ahead token is held
    Token held_;
    int currentLine_ = 0; // the line of the last token consumed
    int argumentsCount_ = 0;
    int semicolonsSupplied_ = 0;
    int anonymousCount_ = 0;
    int depth_ = 0;
    std::vector<std::string> functionNames_; // innermost last
    NameSet structureNames_{32};
};

} // namespace lumox::compiler
