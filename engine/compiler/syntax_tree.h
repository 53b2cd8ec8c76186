// The syntax tree the parser builds for the code generator. Every node has a kind (its code is
// the number the code generator dispatches on), a type hint, a line and a `next` link that
// chains nodes into lists. Argument, element and property lists are linked last first; every
// other list is in source order. Nodes live in the SyntaxTree that made them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumox::compiler {

enum class NodeKind : int {
    Comma = 0,
    Assignment = 1,
    Conditional = 2,
    Logical = 3,
    Bitwise = 4,
    Equality = 5,
    Relational = 6,
    Shift = 7,
    Multiplicative = 8,
    Additive = 9,
    This = 10,
    Null = 11,
    True = 12,
    False = 13,
    Identifier = 14,
    Number = 15,
    Integer = 16,
    String = 17,
    Call = 18,
    Member = 19,
    Index = 20,
    New = 21,
    Postfix = 26,
    Unary = 27,
    RegExp = 28,
    ArrayLiteral = 29,
    ObjectLiteral = 30,
    Block = 31,
    NestedFunction = 32,
    Var = 33,
    // Empty statements and array holes; also case clauses, catch clauses and object-literal
    // properties, which are only ever reached through their parent's list.
    Empty = 34,
    ExpressionStatement = 35,
    If = 36,
    While = 37,
    For = 38,
    ForIn = 39,
    Continue = 40,
    Break = 41,
    Return = 42,
    With = 43,
    Try = 44,
    Throw = 45,
    DoWhile = 46,
    Switch = 47,
    Labelled = 48,
    Function = 49,
    Undefined = 50,
    DllImport = 52,
    Declarator = 254,
};

// The statically known type of an expression's value.
enum class TypeHint : int {
    Unknown = 0,
    Null = 1,
    Boolean = 2,
    Integer = 3,
    String = 4,
    Double = 5,
    Array = 6,
    Object = 7,
    RegExp = 11,
};

struct Node {
    Node(NodeKind kind, int line) : kind(kind), line(line) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The node as its concrete type; the kind tells which one it is.
    template <class T> T& As() { return static_cast<T&>(*this); }
    template <class T> const T& As() const { return static_cast<const T&>(*this); }

    NodeKind kind;
    TypeHint type = TypeHint::Unknown;
    int line;
    Node* next = nullptr;
    int height = 1; // levels of nodes below and including this one
};

// this, null, true, false, undefined, empty statements and array holes.
struct LeafNode : Node {
    using Node::Node;
};

// Comma, logical, bitwise, equality, relational, shift, multiplicative and additive nodes.
struct BinaryNode : Node {
    BinaryNode(NodeKind kind, int line, int op, Node* left, Node* right)
        : Node(kind, line), op(op), left(left), right(right) {}
    int op; // the operator's token kind (',' for comma)
    Node* left;
    Node* right;
};

struct AssignmentNode : Node {
    AssignmentNode(int line, int op, Node* target, Node* value)
        : Node(NodeKind::Assignment, line), op(op), target(target), value(value) {}
    int op; // '=' or a compound assignment token
    Node* target;
    Node* value;
};

struct ConditionalNode : Node {
    ConditionalNode(int line, Node* condition, Node* then, Node* otherwise)
        : Node(NodeKind::Conditional, line), condition(condition), then(then), otherwise(otherwise) {}
    Node* condition;
    Node* then;
    Node* otherwise;
};

struct IdentifierNode : Node {
    IdentifierNode(int line, std::string name) : Node(NodeKind::Identifier, line), name(std::move(name)) {}
    std::string name;
};

struct NumberNode : Node {
    NumberNode(int line, double value) : Node(NodeKind::Number, line), value(value) {}
    double value;
};

struct IntegerNode : Node {
    IntegerNode(int line, std::int64_t value) : Node(NodeKind::Integer, line), value(value) {}
    std::int64_t value;
};

struct StringNode : Node {
    StringNode(int line, std::string text) : Node(NodeKind::String, line), text(std::move(text)) {}
    std::string text;
};

// Calls and `new` (for `new C` without parentheses the list is empty and the count 0).
struct CallNode : Node {
    CallNode(NodeKind kind, int line, Node* callee) : Node(kind, line), callee(callee) {}
    Node* callee;
    Node* arguments = nullptr; // last argument first
    int argumentCount = 0;
};

struct MemberNode : Node {
    MemberNode(int line, Node* object, std::string name)
        : Node(NodeKind::Member, line), object(object), name(std::move(name)) {}
    Node* object;
    std::string name;
};

struct IndexNode : Node {
    IndexNode(int line, Node* object, Node* index) : Node(NodeKind::Index, line), object(object), index(index) {}
    Node* object;
    Node* index;
};

// Unary and postfix operators.
struct UnaryNode : Node {
    UnaryNode(NodeKind kind, int line, int op, Node* operand) : Node(kind, line), op(op), operand(operand) {}
    int op; // the operator's token kind: delete, void, typeof, ++, --, +, -, ~, !
    Node* operand;
};

struct RegExpNode : Node {
    RegExpNode(int line, std::string body, int flags)
        : Node(NodeKind::RegExp, line), body(std::move(body)), flags(flags) {}
    std::string body;
    int flags; // kRegExpGlobal | kRegExpIgnoreCase | kRegExpMultiline
};

struct ArrayLiteralNode : Node {
    explicit ArrayLiteralNode(int line) : Node(NodeKind::ArrayLiteral, line) {}
    Node* elements = nullptr; // last first; holes are empty nodes
    int elementCount = 0;
};

// One property of an object literal (kind Empty).
struct PropertyNode : Node {
    PropertyNode(int line, int keyKind) : Node(NodeKind::Empty, line), keyKind(keyKind) {}
    int keyKind;              // tok::Identifier, tok::String or tok::Integer
    std::string keyText;      // identifier and string keys
    std::int64_t keyInteger = 0;
    Node* value = nullptr;
};

struct ObjectLiteralNode : Node {
    explicit ObjectLiteralNode(int line) : Node(NodeKind::ObjectLiteral, line) {}
    Node* properties = nullptr; // PropertyNodes, last first
    int propertyCount = 0;
};

struct BlockNode : Node {
    explicit BlockNode(int line) : Node(NodeKind::Block, line) {}
    Node* statements = nullptr;
};

// A function declared inside another function: at run time it becomes a property of the
// enclosing function object.
struct NestedFunctionNode : Node {
    NestedFunctionNode(int line, std::string enclosingName, std::string internalName, std::string declaredName)
        : Node(NodeKind::NestedFunction, line), enclosingName(std::move(enclosingName)),
          internalName(std::move(internalName)), declaredName(std::move(declaredName)) {}
    std::string enclosingName; // internal names
    std::string internalName;
    std::string declaredName; // empty for an anonymous function
};

struct DeclaratorNode : Node {
    DeclaratorNode(int line, std::string name, Node* initialiser)
        : Node(NodeKind::Declarator, line), name(std::move(name)), initialiser(initialiser) {}
    std::string name;
    Node* initialiser; // or nullptr
};

struct VarNode : Node {
    explicit VarNode(int line) : Node(NodeKind::Var, line) {}
    Node* declarators = nullptr; // DeclaratorNodes in order
    int declaratorCount = 0;
    bool global = false; // a var statement directly at top level
};

struct ExpressionStatementNode : Node {
    ExpressionStatementNode(int line, Node* expression)
        : Node(NodeKind::ExpressionStatement, line), expression(expression) {}
    Node* expression;
};

struct IfNode : Node {
    IfNode(int line, Node* condition, Node* then, Node* otherwise)
        : Node(NodeKind::If, line), condition(condition), then(then), otherwise(otherwise) {}
    Node* condition;
    Node* then;
    Node* otherwise; // or nullptr
};

// while and do-while.
struct LoopNode : Node {
    LoopNode(NodeKind kind, int line, Node* condition, Node* body)
        : Node(kind, line), condition(condition), body(body) {}
    Node* condition;
    Node* body;
};

struct ForNode : Node {
    explicit ForNode(int line) : Node(NodeKind::For, line) {}
    Node* declarators = nullptr; // DeclaratorNodes, or nullptr
    int declaratorCount = 0;
    Node* initialiser = nullptr; // an expression, or nullptr
    Node* condition = nullptr;
    Node* update = nullptr;
    Node* body = nullptr;
};

struct ForInNode : Node {
    explicit ForInNode(int line) : Node(NodeKind::ForIn, line) {}
    Node* declarator = nullptr; // one DeclaratorNode, or nullptr
    Node* target = nullptr;     // an IdentifierNode, or nullptr
    Node* object = nullptr;
    Node* body = nullptr;
};

// continue and break.
struct JumpNode : Node {
    JumpNode(NodeKind kind, int line, std::string label) : Node(kind, line), label(std::move(label)) {}
    std::string label; // empty when none
};

// return and throw.
struct ValueStatementNode : Node {
    ValueStatementNode(NodeKind kind, int line, Node* value) : Node(kind, line), value(value) {}
    Node* value; // or nullptr (return only)
};

struct WithNode : Node {
    WithNode(int line, Node* object, Node* body) : Node(NodeKind::With, line), object(object), body(body) {}
    Node* object;
    Node* body;
};

// One catch clause (kind Empty).
struct CatchClauseNode : Node {
    CatchClauseNode(int line, std::string variable) : Node(NodeKind::Empty, line), variable(std::move(variable)) {}
    std::string variable;
    Node* guard = nullptr; // or nullptr
    Node* body = nullptr;
    int lineAfterLastClause = 0; // set on the first clause only
};

struct TryNode : Node {
    explicit TryNode(int line) : Node(NodeKind::Try, line) {}
    int lineAfterBody = 0; // the line of the try body's last token
    int endLine = 0;       // the line of the statement's last token
    Node* body = nullptr;
    Node* catches = nullptr; // CatchClauseNodes in order
    Node* finallyBody = nullptr;
};

// One case or default clause (kind Empty).
struct CaseClauseNode : Node {
    CaseClauseNode(int line, Node* test) : Node(NodeKind::Empty, line), test(test) {}
    Node* test;                // nullptr for default
    Node* statements = nullptr;
    int lineAfter = 0;         // the line of the clause's last token
};

struct SwitchNode : Node {
    SwitchNode(int line, Node* discriminant) : Node(NodeKind::Switch, line), discriminant(discriminant) {}
    int endLine = 0;
    Node* discriminant;
    Node* clauses = nullptr; // CaseClauseNodes in order
};

struct LabelledNode : Node {
    LabelledNode(int line, std::string label, Node* statement)
        : Node(NodeKind::Labelled, line), label(std::move(label)), statement(statement) {}
    std::string label;
    Node* statement;
};

struct FunctionNode : Node {
    FunctionNode(int line, std::string internalName, std::string declaredName)
        : Node(NodeKind::Function, line), internalName(std::move(internalName)),
          declaredName(std::move(declaredName)) {}
    int bodyLine = 0; // the line of the body's closing brace
    std::string internalName;
    std::string declaredName; // empty for an anonymous function
    Node* parameters = nullptr; // IdentifierNodes in order
    int parameterCount = 0;
    Node* body = nullptr; // the statement list
    bool usesArguments = false;
};

struct DllImportNode : Node {
    explicit DllImportNode(int line) : Node(NodeKind::DllImport, line) {}
    Node* dll = nullptr; // an IdentifierNode or a StringNode
    std::string functionName;
    std::string alias; // empty when none
    std::string callType;
    Node* returnType = nullptr;    // a StringNode with the type text
    Node* argumentTypes = nullptr; // StringNodes, last first
    int argumentCount = 0;
};

// Owns the nodes of one compilation and the two lists the code generator consumes.
class SyntaxTree {
public:
    template <class T, class... Args> T* Make(Args&&... args) {
        auto node = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = node.get();
        nodes_.push_back(std::move(node));
        return raw;
    }

    // Every function in the order their ends were reached (inner before outer).
    std::vector<FunctionNode*> functions;
    // The top-level statements in order.
    std::vector<Node*> main;

private:
    std::vector<std::unique_ptr<Node>> nodes_;
};

// Number of nodes in a `next`-linked list.
int ListLength(const Node* list);

} // namespace lumox::compiler
