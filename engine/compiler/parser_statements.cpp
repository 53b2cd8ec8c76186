// The statement rules of the parser.
#include "engine/compiler/parser.h"
#include "engine/compiler/node_list.h"
#include "engine/compiler/parser_nesting.h"

namespace lumox::compiler {

// Handles one statement and returns null, not an error, when the next token starts none, so
// callers choose the message. The guard holds one level of depth until this method returns, so
// each nested statement adds a level. A leading brace is settled in the first switch, which makes
// it a block before the expression rule can see it.
Node* Parser::ParseStatement() {
    NestingGuard guard(*this);
    switch (Peek().kind) {
    case '{': return ParseBlock();
    case tok::Function: return ParseFunctionStatement();
    case tok::Var: return ParseVarStatement();
    case tok::If: return ParseIf();
    case tok::Do: return ParseDoWhile();
    case tok::While: return ParseWhile();
    case tok::For: return ParseFor();
    case tok::Struct: return ParseStructDeclaration();
    case tok::DllImport: return ParseDllImport();
    default: break;
    }
    // The expression rule runs before the remaining keywords are looked at. The second switch
    // peeks again, so it depends on the expression rule leaving the token in place when it returns
    // null.
    if (Node* statement = ParseExpressionStatement()) {
        return statement;
    }
    switch (Peek().kind) {
    // A lone semicolon yields a real node, which keeps it distinct from the null that means no
    // statement. That is why a loop such as while (x); has a body that RequireStatement accepts.
    case ';': return tree_.Make<LeafNode>(NodeKind::Empty, Consume().line);
    case tok::Continue: return ParseJump(NodeKind::Continue);
    case tok::Break: return ParseJump(NodeKind::Break);
    case tok::Return: return ParseReturn();
    case tok::Switch: return ParseSwitch();
    case tok::With: return ParseWith();
    case tok::Try: return ParseTry();
    case tok::Throw: return ParseThrow();
    default: return nullptr;
    }
}

// Turns the null of ParseStatement into a syntax error for places where the grammar needs a
// statement. Callers use the result without a null check, so they rely on SyntaxError not
// returning.
Node* Parser::RequireStatement(const char* message) {
    Node* statement = ParseStatement();
    if (statement == nullptr) {
        SyntaxError(message);
    }
    return statement;
}

// Reads both braces itself, so the caller must leave the opening one unconsumed. An empty pair of
// braces gives a null list.
Node* Parser::ParseStatementList(const char* missingBraceMessage, int& closingLine) {
    Expect('{', missingBraceMessage);
    NodeListBuilder statements;
    while (!Accept('}')) {
        Node* statement = ParseStatement();
        // Whatever is neither a statement nor the closing brace ends up here, and it gets the same
        // message as a missing opening brace.
        if (statement == nullptr) {
            SyntaxError(missingBraceMessage);
        }
        statements.Append(statement);
    }
    // Accept has just consumed the closing brace, so the current line is that of the brace.
    closingLine = currentLine_;
    return statements.head();
}

Node* Parser::ParseBlock() {
    // Peeks for the line because ParseStatementList still has to consume the brace.
    auto* block = tree_.Make<BlockNode>(Peek().line);
    int closingLine = 0;
    block->statements = ParseStatementList("missing } after block", closingLine);
    SetHeightWithList(block, block->statements);
    return block;
}

// Parses the whole function first and then picks the node that stands in its place in the
// statement list. The body is not reachable from that node; the nested form carries only names.
Node* Parser::ParseFunctionStatement() {
    const int line = Peek().line;
    FunctionNode* function = ParseFunction();
    if (functionNames_.empty()) {
        // In a block at top level the function is only an entry of the function list.
        return tree_.Make<LeafNode>(NodeKind::Empty, line);
    }
    // The back of functionNames_ must be the enclosing function again by now, so ParseFunction has
    // to leave the stack as it found it. For g declared inside f, the first name is f's internal
    // name and the other two belong to g.
    return tree_.Make<NestedFunctionNode>(line, functionNames_.back(), function->internalName,
                                          function->declaredName);
}

Node* Parser::ParseVarStatement() {
    const int line = Consume().line;
    auto* var = tree_.Make<VarNode>(line);
    var->declarators = ParseDeclarators(line, var->declaratorCount);
    SetHeightWithList(var, var->declarators);
    SemicolonRule();
    return var;
}

// Shared by var statements and for headers, both of which consume the var keyword first and pass
// its line for the error about a missing name. The semicolon is left to the caller, since a for
// header may continue with in instead.
Node* Parser::ParseDeclarators(int varLine, int& count) {
    if (!PeekIs(tok::Identifier)) {
        SyntaxErrorAt(varLine, "missing variable name");
    }
    NodeListBuilder declarators;
    for (;;) {
        Token name = Consume();
        Node* initialiser = nullptr;
        if (Accept('=')) {
            // Parses an assignment, not a full expression, so that a comma ends the initialiser.
            // For var a = 1, b the loop runs twice and count becomes 2, where a comma expression
            // would have swallowed b.
            initialiser = ParseAssignment();
            if (initialiser == nullptr) {
                SyntaxError("invalid variable initialization");
            }
        }
        auto* declarator = tree_.Make<DeclaratorNode>(name.line, std::move(name.text), initialiser);
        SetHeight(declarator, {initialiser});
        declarators.Append(declarator);
        if (!Accept(',')) {
            break;
        }
        // Together with the check before the loop, this ensures that the Consume at the top of the
        // loop takes an identifier. A trailing comma is therefore an error.
        if (!PeekIs(tok::Identifier)) {
            SyntaxErrorAt(Peek().line, "illegal identifier");
        }
    }
    count = declarators.count();
    return declarators.head();
}

// The caller supplies the three messages so that each statement reports in its own words. Empty
// parentheses fail with the middle one.
Node* Parser::ParseParenthesised(const char* missingOpen, const char* invalid, const char* missingClose) {
    Expect('(', missingOpen);
    Node* expression = ParseExpression();
    if (expression == nullptr) {
        SyntaxError(invalid);
    }
    Expect(')', missingClose);
    return expression;
}

Node* Parser::ParseIf() {
    const int line = Consume().line;
    Node* condition = ParseParenthesised("missing ( before condition", "invalid condition expression",
                                         "missing ) after condition");
    Node* then = RequireStatement("invalid statement");
    Node* otherwise = nullptr;
    // An else goes to the nearest if, because the inner call returns only after looking for one.
    // In if (a) if (b) x; else y; the inner if takes y and the outer one finds no else.
    if (Accept(tok::Else)) {
        otherwise = RequireStatement("invalid statement");
    }
    auto* node = tree_.Make<IfNode>(line, condition, then, otherwise);
    SetHeight(node, {condition, then, otherwise});
    return node;
}

Node* Parser::ParseDoWhile() {
    const int line = Consume().line;
    Node* body = RequireStatement("invalid statement");
    Expect(tok::While, "missing while after do-loop body");
    Node* condition = ParseParenthesised("missing ( before condition", "invalid condition expression",
                                         "missing ) after condition");
    SemicolonRule();
    auto* node = tree_.Make<LoopNode>(NodeKind::DoWhile, line, condition, body);
    SetHeight(node, {condition, body});
    return node;
}

Node* Parser::ParseWhile() {
    const int line = Consume().line;
    Node* condition = ParseParenthesised("missing ( before condition", "invalid condition expression",
                                         "missing ) after condition");
    Node* body = RequireStatement("invalid statement");
    auto* node = tree_.Make<LoopNode>(NodeKind::While, line, condition, body);
    SetHeight(node, {condition, body});
    return node;
}

// Handles both the three-part loop and for-in, which can't be told apart until the token after the
// first part is read. At most one of declarators and initialiser is set, and both stay null when
// the first part is empty.
Node* Parser::ParseFor() {
    const int forLine = Consume().line;
    Expect('(', "missing ( after for");

    Node* declarators = nullptr;
    int declaratorCount = 0;
    Node* initialiser = nullptr;
    if (PeekIs(tok::Var)) {
        const int varLine = Consume().line;
        declarators = ParseDeclarators(varLine, declaratorCount);
    } else if (!PeekIs(';')) {
        initialiser = ParseExpression();
        if (initialiser == nullptr) {
            SyntaxError("invalid for-loop initializer or for-in expression");
        }
    }

    // This token decides the form of the loop. The for-in branch works only if the expression
    // parsed before it stopped short of in.
    const Token separator = Consume();
    if (separator.kind == tok::In) {
        if (declarators != nullptr) {
            // A for-in loop assigns to a single variable, so for (var a, b in o) arrives with a
            // count of 2 and is rejected.
            if (declaratorCount != 1) {
                SyntaxErrorAt(forLine, "more than one variable declaration");
            }
        } else if (initialiser == nullptr || initialiser->kind != NodeKind::Identifier) {
            // Without var the target must be a bare name; something like a.b is refused, and the
            // error is placed on the target's line.
            SyntaxErrorAt(initialiser != nullptr ? initialiser->line : currentLine_, "illegal identifier");
        }
        auto* node = tree_.Make<ForInNode>(forLine);
        node->declarator = declarators;
        node->target = initialiser;
        node->object = ParseExpression();
        if (node->object == nullptr) {
            SyntaxError("invalid expression");
        }
        Expect(')', "missing ) after for-loop control");
        node->body = RequireStatement("invalid statement");
        SetHeight(node, {node->declarator, node->target, node->object, node->body});
        return node;
    }
    if (separator.kind != ';') {
        SyntaxError("missing ; after for-loop initializer");
    }

    auto* node = tree_.Make<ForNode>(forLine);
    node->declarators = declarators;
    node->declaratorCount = declaratorCount;
    node->initialiser = initialiser;
    // Each omitted part leaves its field null. In for (;;) the first semicolon was the separator,
    // the second is seen here and skips the condition, and the closing parenthesis skips the
    // update.
    if (!PeekIs(';')) {
        node->condition = ParseExpression();
        if (node->condition == nullptr) {
            SyntaxError("invalid for-loop condition expression");
        }
    }
    Expect(';', "missing ; after for-loop condition");
    if (!PeekIs(')')) {
        node->update = ParseExpression();
        if (node->update == nullptr) {
            SyntaxError("invalid for-loop control expression");
        }
    }
    Expect(')', "missing ) after for-loop control");
    node->body = RequireStatement("invalid statement");
    // The declarators are passed apart from the other children because they form a linked list,
    // while the rest are single nodes or null.
    SetHeightWithList(node, declarators, {initialiser, node->condition, node->update, node->body});
    return node;
}

// Returns null when no expression starts here, which sends ParseStatement on to its second switch.
// A name followed by a colon on the same line becomes a labelled statement instead.
Node* Parser::ParseExpressionStatement() {
    const int line = Peek().line;
    Node* expression = ParseExpression();
    if (expression == nullptr) {
        return nullptr;
    }
    if (expression->kind == NodeKind::Identifier && PeekIs(':') && Peek().line == expression->line) {
        // A label: the identifier, the colon and the start of the statement on one line. When
        // the statement starts on a later line the identifier is no label but an expression
        // statement followed by a colon, which the semicolon rule rejects.
        Consume();
        // The colon was just consumed, so the current line is the colon's. The error goes to
        // diagnostics_ and not through SyntaxError, and the labelled node is still built below.
        if (Peek().line != currentLine_) {
            diagnostics_.Error(currentLine_, "missing ;");
        }
        Node* statement = RequireStatement("invalid label");
        // The cast is valid because the kind was checked above. The name is moved out, so the
        // identifier node must not be used afterwards; the tree still owns it, but nothing links
        // to it here.
        auto* node = tree_.Make<LabelledNode>(line, std::move(expression->As<IdentifierNode>().name), statement);
        SetHeight(node, {statement});
        return node;
    }
    SemicolonRule();
    auto* node = tree_.Make<ExpressionStatementNode>(line, expression);
    SetHeight(node, {expression});
    return node;
}

Node* Parser::ParseJump(NodeKind kind) {
    const int line = Consume().line;
    std::string label;
    // A label counts only on the keyword's own line. With break on one line and outer on the next,
    // the label stays empty and outer is left for the following statement.
    if (PeekIs(tok::Identifier) && Peek().line == line) {
        label = Consume().text;
    }
    SemicolonRule();
    return tree_.Make<JumpNode>(kind, line, std::move(label));
}

// The value stays null when a semicolon or a line break follows the keyword; otherwise an
// expression is required.
Node* Parser::ParseReturn() {
    const int line = Consume().line;
    Node* value = nullptr;
    if (Accept(';')) {
        // no value
    } else if (Peek().line > currentLine_) {
        SemicolonRule(); // the value, if any, is the next statement
    } else {
        value = ParseExpression();
        if (value == nullptr) {
            SyntaxError("invalid return");
        }
        SemicolonRule();
    }
    auto* node = tree_.Make<ValueStatementNode>(NodeKind::Return, line, value);
    SetHeight(node, {value});
    return node;
}

Node* Parser::ParseSwitch() {
    const int line = Consume().line;
    Node* discriminant = ParseParenthesised("missing ( before switch expression", "invalid switch expression",
                                            "missing ) after switch expression");
    Expect('{', "missing { before switch body");
    auto* node = tree_.Make<SwitchNode>(line, discriminant);
    NodeListBuilder clauses;
    int defaults = 0;
    for (;;) {
        // Each turn consumes one token, which must be the closing brace, case or default. The copy
        // is kept because its line becomes the clause's line after more tokens have been read.
        const Token start = Consume();
        if (start.kind == '}') {
            break;
        }
        Node* test = nullptr;
        if (start.kind == tok::Case) {
            test = ParseExpression();
            if (test == nullptr) {
                SyntaxError("invalid case expression");
            }
        } else if (start.kind == tok::Default) {
            ++defaults;
        } else {
            SyntaxError("missing } after switch block");
        }
        Expect(':', "missing : after case label");
        auto* clause = tree_.Make<CaseClauseNode>(start.line, test);
        NodeListBuilder statements;
        // Stops at the next label or the closing brace without consuming it, since the outer loop
        // needs that token. For case 1: case 2: x; the first clause gets an empty list and the
        // second gets x.
        while (!PeekIs(tok::Case) && !PeekIs(tok::Default) && !PeekIs('}')) {
            statements.Append(RequireStatement("invalid statement"));
        }
        clause->statements = statements.head();
        // Peeking does not move the current line, so this is still the clause's last token, or the
        // colon if the clause is empty.
        clause->lineAfter = currentLine_;
        SetHeightWithList(clause, clause->statements, {test});
        clauses.Append(clause);
    }
    // Checked after the closing brace, so the error carries that line. The clauses all stay in the
    // node, duplicates included.
    if (defaults > 1) {
        diagnostics_.Error(currentLine_, "more than one switch default");
    }
    node->clauses = clauses.head();
    node->endLine = currentLine_;
    SetHeightWithList(node, node->clauses, {discriminant});
    return node;
}

Node* Parser::ParseWith() {
    const int line = Consume().line;
    Node* object = ParseParenthesised("missing ( before with-statement object", "invalid with-statement object",
                                      "missing ) after with-statement object");
    Node* body = RequireStatement("invalid with block");
    auto* node = tree_.Make<WithNode>(line, object, body);
    SetHeight(node, {object, body});
    return node;
}

Node* Parser::ParseTry() {
    const int line = Consume().line;
    auto* node = tree_.Make<TryNode>(line);
    // Accepts any statement as the body, so braces are not required; the same holds for catch and
    // finally bodies.
    node->body = RequireStatement("invalid statement");
    node->lineAfterBody = currentLine_;

    NodeListBuilder catches;
    // Takes any number of clauses in source order. The optional guard sits inside the parentheses,
    // as in catch (e if e > 1).
    while (Accept(tok::Catch)) {
        Expect('(', "missing ( before catch");
        Token variable = Consume();
        if (variable.kind != tok::Identifier) {
            SyntaxError("missing identifier in catch");
        }
        auto* clause = tree_.Make<CatchClauseNode>(variable.line, std::move(variable.text));
        if (Accept(tok::If)) {
            clause->guard = ParseExpression();
            if (clause->guard == nullptr) {
                SyntaxError("invalid expression");
            }
        }
        Expect(')', "missing ) after catch");
        clause->body = RequireStatement("invalid statement");
        SetHeight(clause, {clause->guard, clause->body});
        catches.Append(clause);
    }
    node->catches = catches.head();
    if (node->catches != nullptr) {
        // Set after the loop, when the current line is that of the last clause's final token, yet
        // stored on the first clause, the head of the list.
        node->catches->As<CatchClauseNode>().lineAfterLastClause = currentLine_;
    } else if (!PeekIs(tok::Finally)) {
        SyntaxErrorAt(Peek().line, "missing catch or finally after try");
    }
    if (Accept(tok::Finally)) {
        node->finallyBody = RequireStatement("invalid statement");
    }
    // The last token belongs to the finally body if there is one, otherwise to the last catch
    // clause.
    node->endLine = currentLine_;
    SetHeightWithList(node, node->catches, {node->body, node->finallyBody});
    return node;
}

// Unlike return, the value is mandatory and no line check comes before it, so a line break after
// the keyword does not end the statement.
Node* Parser::ParseThrow() {
    const int line = Consume().line;
    Node* value = ParseExpression();
    if (value == nullptr) {
        SyntaxError("invalid throw");
    }
    SemicolonRule();
    auto* node = tree_.Make<ValueStatementNode>(NodeKind::Throw, line, value);
    SetHeight(node, {value});
    return node;
}

} // namespace lumox::compiler
