// The declarations of the parser: functions, and the C-interop `struct` and `dllimport`.
#include "engine/compiler/node_list.h"
#include "engine/compiler/parser.h"
#include "engine/compiler/parser_nesting.h"

#include <algorithm>
#include <cstdio>

namespace lumox::compiler {
namespace {

// The C type words of structure members and DLL imports; the first five accept `unsigned`.
bool IsTypeWord(const std::string& word, bool& acceptsUnsigned) {
    // The split matters only for `unsigned`: `unsigned long` is a type, `unsigned double` is not.
    // The flag is set even when the word is no type word at all.
    static const char* const kSignable[] = {"char", "short", "long", "int", "int64"};
    static const char* const kOthers[] = {"float", "double", "pointer", "String", "Boolean"};
    acceptsUnsigned = std::find(std::begin(kSignable), std::end(kSignable), word) != std::end(kSignable);
    return acceptsUnsigned || std::find(std::begin(kOthers), std::end(kOthers), word) != std::end(kOthers);
}

// These words are ordinary identifiers to the lexer, so they are recognised by their text here and
// stay usable as names elsewhere.
bool IsCallType(const std::string& word) {
    return word == "stdcall" || word == "cdecl" || word == "pascal" || word == "fastcall";
}

} // namespace

// Numbers run on through the whole parse: @F_0, @F_1 and so on. The buffer holds the prefix, any
// int and the terminator.
std::string Parser::NextAnonymousName() {
    char name[32];
    std::snprintf(name, sizeof name, "@F_%d", anonymousCount_++);
    return name;
}

// Parses a function from its keyword to the closing brace and registers it in tree_.functions. The
// caller gets the node too, and can refer to the function through internalName.
FunctionNode* Parser::ParseFunction() {
    const int line = Consume().line;
    std::string declaredName;
    if (PeekIs(tok::Identifier)) {
        declaredName = Consume().text;
    }
    // Only a named function outside every other function keeps its name as internal name;
    // "@" cannot start an identifier, so the generated names never clash.
    std::string internalName =
        declaredName.empty() || !functionNames_.empty() ? NextAnonymousName() : declaredName;
    auto* function = tree_.Make<FunctionNode>(line, internalName, std::move(declaredName));
    // Taken before the parameters and the body, so usesArguments also becomes true when the name
    // `arguments` occurs only in a nested function.
    const int argumentsBefore = argumentsCount_;
    // While this entry is on the stack, any function met in the body counts as nested and gets a
    // generated internal name, even if it declares one of its own.
    functionNames_.push_back(std::move(internalName));

    Expect('(', "missing ( before formal parameters");
    NodeListBuilder parameters;
    if (!Accept(')')) {
        // Another name must follow each comma, so `(a,)` is an error here, although a trailing
        // comma is accepted in call arguments.
        for (;;) {
            Token name = Consume();
            if (name.kind != tok::Identifier) {
                SyntaxError("illegal identifier");
            }
            parameters.Append(tree_.Make<IdentifierNode>(name.line, std::move(name.text)));
            const int next = Consume().kind;
            if (next == ')') {
                break;
            }
            if (next != ',') {
                SyntaxError("missing ) after formal parameters");
            }
        }
    }
    function->parameters = parameters.head();
    function->parameterCount = parameters.count();
    // Only peeked at: the brace is left for ParseStatementList to take.
    if (!PeekIs('{')) {
        SyntaxError("invalid function body");
    }
    function->body = ParseStatementList("missing } after block", function->bodyLine);
    SetHeightWithList(function, function->body);
    function->usesArguments = argumentsCount_ > argumentsBefore;

    functionNames_.pop_back();
    // Added after its body has been parsed, so inner functions come before the one that contains
    // them: for `b` declared inside `a` the list holds b, then a.
    tree_.functions.push_back(function);
    return function;
}

// Turns the declaration into an assignment of a descriptive string to the structure's name.
// `struct { int x; char s[16]; } P` becomes P = a text with an outer element P of type struct,
// holding an element x of type int and an element s of type char with count 16.
Node* Parser::ParseStructDeclaration() {
    const int line = Consume().line;
    const std::string members = ParseStructMembers();
    Token name = Consume();
    if (name.kind != tok::Identifier) {
        SyntaxError("structure must have a name");
    }
    // The name comes after the members and is recorded only now, so a structure cannot use its own
    // name as a member type; structures declared later can.
    if (!structureNames_.Add(name.text)) {
        SyntaxError("structure redefined");
    }
    Accept(';');
    // Must be built before name.text is moved into the target node below.
    std::string typeText = "<" + name.text + " type=\"struct\">" + members + "</" + name.text + ">";
    auto* target = tree_.Make<IdentifierNode>(name.line, std::move(name.text));
    auto* value = tree_.Make<StringNode>(line, std::move(typeText));
    value->type = TypeHint::String;
    auto* node = tree_.Make<AssignmentNode>(line, '=', target, value);
    SetHeight(node, {target, value});
    return node;
}

std::string Parser::ParseStructMembers() {
    Expect('{', "missing { after structure");
    // Each member list has its own set of names, so a nested structure may reuse a name of the
    // enclosing one.
    std::vector<std::string> names;
    std::string text;
    // Input that ends before the brace cannot keep this loop going: ParseStructMember then finds
    // no type and raises the error.
    while (!Accept('}')) {
        text += ParseStructMember(names);
    }
    return text;
}

std::string Parser::ParseStructMember(std::vector<std::string>& names) {
    // Nested structures recurse through here, so this guard is what bounds their depth.
    NestingGuard guard(*this);
    std::string type;
    std::string children;
    bool nested = false;
    if (Accept(tok::Struct)) {
        nested = true;
        children = ParseStructMembers();
        // For a nested structure the star follows the closing brace: `struct { int a; } *p` gives
        // p the type struct* and keeps the text of its members.
        type = Accept('*') ? "struct*" : "struct";
    } else {
        std::optional<std::string> typeText = ParseTypeText();
        if (!typeText) {
            SyntaxError("invalid structure member");
        }
        type = std::move(*typeText);
    }
    Token name = Consume();
    if (name.kind != tok::Identifier) {
        SyntaxError(nested ? "structure must have a name" : "invalid structure member");
    }
    const std::string count = ParseMemberCount();
    // Compared within the current list only, by a linear search.
    if (std::find(names.begin(), names.end(), name.text) != names.end()) {
        SyntaxError("structure member redefined");
    }
    names.push_back(name.text);
    Accept(';');

    std::string text = "<" + name.text + " type=\"" + type + "\"";
    if (!count.empty()) {
        text += " count=\"" + count + "\"";
    }
    return text + ">" + children + "</" + name.text + ">";
}

// Parses an optional `[n]`. An empty result means there was none, and the caller then writes no
// count attribute; `[0]` is rejected, so a count that is present is at least 1.
std::string Parser::ParseMemberCount() {
    if (!Accept('[')) {
        return {};
    }
    const Token count = Consume();
    if (count.kind != tok::Integer || count.integer <= 0) {
        SyntaxError("invalid structure member");
    }
    Expect(']', "invalid structure member");
    return std::to_string(count.integer);
}

// `[unsigned] word [*]`, where word is a type word or a structure declared before; gives the
// type text ("unsigned char*") or nothing.
std::optional<std::string> Parser::ParseTypeText() {
    // Tokens are consumed even when the result is nothing, so a caller cannot try another rule
    // afterwards; the callers here all raise a syntax error.
    Token word = Consume();
    const bool isUnsigned = word.kind == tok::Identifier && word.text == "unsigned";
    if (isUnsigned) {
        word = Consume();
    }
    if (word.kind != tok::Identifier) {
        return std::nullopt;
    }
    bool acceptsUnsigned = false;
    if (!IsTypeWord(word.text, acceptsUnsigned) && !structureNames_.Contains(word.text)) {
        return std::nullopt;
    }
    // Also rejects `unsigned` before a structure name, because IsTypeWord clears the flag for
    // words it does not know.
    if (isUnsigned && !acceptsUnsigned) {
        return std::nullopt;
    }
    std::string text = isUnsigned ? "unsigned " + word.text : word.text;
    // One star at most: in `char** p` the second star is left over, and the caller fails on it
    // where it expects a name.
    if (Accept('*')) {
        text += '*';
    }
    return text;
}

// Parses, for example, `dllimport "m.dll" cdecl double f(double x) as g;`. The parts come in fixed
// order: library, call type, return type, name, argument types and an optional alias. The types
// are kept as string nodes holding the text that ParseTypeText gives.
Node* Parser::ParseDllImport() {
    auto* node = tree_.Make<DllImportNode>(Consume().line);

    // A quoted name becomes a string node, a bare word an identifier node, so the two forms stay
    // distinguishable in the tree.
    Token dll = Consume();
    if (dll.kind == tok::Identifier) {
        node->dll = tree_.Make<IdentifierNode>(dll.line, std::move(dll.text));
    } else if (dll.kind == tok::String) {
        node->dll = tree_.Make<StringNode>(dll.line, std::move(dll.text));
        node->dll->type = TypeHint::String;
    } else {
        SyntaxError("invalid dll name");
    }

    Token callType = Consume();
    if (callType.kind != tok::Identifier || !IsCallType(callType.text)) {
        SyntaxError("invalid call type; a valid call type must be either stdcall, cdecl, pascal, or fastcall");
    }
    node->callType = std::move(callType.text);

    std::string returnType = "void";
    // `void` is a keyword token, not an identifier, so ParseTypeText would refuse it; it is
    // therefore accepted only as a return type, and without a star.
    if (!Accept(tok::Void)) {
        std::optional<std::string> typeText = ParseTypeText();
        if (!typeText) {
            SyntaxError("invalid return type");
        }
        returnType = std::move(*typeText);
    }
    node->returnType = tree_.Make<StringNode>(currentLine_, std::move(returnType));
    node->returnType->type = TypeHint::String;

    Token functionName = Consume();
    if (functionName.kind != tok::Identifier) {
        SyntaxError("invalid function name");
    }
    node->functionName = std::move(functionName.text);
    Expect('(', "missing ( after function name");
    if (!Accept(')')) {
        for (;;) {
            std::optional<std::string> typeText = ParseTypeText();
            if (!typeText) {
                SyntaxError("invalid argument type");
            }
            Accept(tok::Identifier); // the parameter's name is only for the reader
            auto* argumentType = tree_.Make<StringNode>(currentLine_, std::move(*typeText));
            argumentType->type = TypeHint::String;
            node->argumentTypes = Prepend(node->argumentTypes, argumentType);
            ++node->argumentCount;
            const int next = Consume().kind;
            if (next == ')') {
                break;
            }
            if (next != ',') {
                SyntaxError("missing , after argument");
            }
        }
    }
    if (Accept(tok::As)) {
        Token alias = Consume();
        if (alias.kind != tok::Identifier) {
            SyntaxError("invalid alias name of the imported function");
        }
        node->alias = std::move(alias.text);
    }
    Accept(';');
    // The argument types need no part in this: they are single string nodes like the return type
    // and cannot raise the height.
    SetHeight(node, {node->dll, node->returnType});
    return node;
}

} // namespace lumox::compiler
