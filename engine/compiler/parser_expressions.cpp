// The expression rules of the parser. The binary levels are one loop driven by a precedence
// table; each level is left-associative and builds one node per operator.
#include "engine/compiler/node_list.h"
#include "engine/compiler/parser.h"
#include "engine/compiler/parser_nesting.h"

namespace lumox::compiler {
namespace {

// What ParseBinary needs to know about a token: how tightly it binds and which node kind it
// builds.
struct BinaryOperator {
    int level; // 1 (||) binds loosest, 10 (* / %) tightest; 0: not a binary operator
    NodeKind kind;
};

constexpr int kTightestLevel = 10;

// For a token that is no binary operator only the level 0 counts; the kind returned with it is a
// filler. The comma operator is not in this table, since ParseExpression handles it.
BinaryOperator BinaryOperatorOf(int token) {
    switch (token) {
    case tok::OrOr: return {1, NodeKind::Logical};
    case tok::AndAnd: return {2, NodeKind::Logical};
    case '|': return {3, NodeKind::Bitwise};
    case '^': return {4, NodeKind::Bitwise};
    case '&': return {5, NodeKind::Bitwise};
    case tok::EqEq: case tok::NotEq: case tok::StrictEq: case tok::StrictNotEq:
        return {6, NodeKind::Equality};
    case '<': case '>': case tok::LessEq: case tok::GreaterEq:
        return {7, NodeKind::Relational};
    case tok::Shl: case tok::Shr: case tok::Ushr:
        return {8, NodeKind::Shift};
    case '+': case '-':
        return {9, NodeKind::Additive};
    case '*': case '/': case '%':
        return {kTightestLevel, NodeKind::Multiplicative};
    default:
        return {0, NodeKind::Comma};
    }
}

bool IsAssignmentOperator(int token) {
    switch (token) {
    case '=': case tok::StarAssign: case tok::SlashAssign: case tok::PercentAssign:
    case tok::PlusAssign: case tok::MinusAssign: case tok::ShlAssign: case tok::ShrAssign:
    case tok::UshrAssign: case tok::AndAssign: case tok::XorAssign: case tok::OrAssign:
        return true;
    default:
        return false;
    }
}

// The node kinds an assignment operator may follow. Object literals are not among them; whether
// the target can be stored to is the code generator's concern.
bool MayBeAssigned(NodeKind kind) {
    switch (kind) {
    case NodeKind::Call: case NodeKind::Member: case NodeKind::Index: case NodeKind::New:
    case NodeKind::This: case NodeKind::Identifier: case NodeKind::Number: case NodeKind::Integer:
    case NodeKind::String: case NodeKind::RegExp: case NodeKind::ArrayLiteral: case NodeKind::Null:
    case NodeKind::True: case NodeKind::False: case NodeKind::Undefined:
        return true;
    default:
        return false;
    }
}

bool IsUnaryOperator(int token) {
    switch (token) {
    case tok::Delete: case tok::Void: case tok::Typeof: case tok::PlusPlus: case tok::MinusMinus:
    case '+': case '-': case '~': case '!':
        return true;
    default:
        return false;
    }
}

} // namespace

// Parses a comma expression, grouping to the left: `a, b, c` becomes (a, b), c. Rules in which a
// comma separates items, such as arguments and array elements, call RequireAssignment instead, so
// `f(a, b)` has two arguments and `f((a, b))` has one.
Node* Parser::ParseExpression() {
    Node* left = ParseAssignment();
    if (left == nullptr) {
        return nullptr;
    }
    while (PeekIs(',')) {
        const int line = Consume().line;
        Node* right = RequireAssignment();
        auto* comma = tree_.Make<BinaryNode>(NodeKind::Comma, line, ',', left, right);
        SetHeight(comma, {left, right});
        left = comma;
    }
    return left;
}

// For places where an expression is mandatory: turns the nullptr of ParseAssignment into a syntax
// error, so callers need no null check.
Node* Parser::RequireAssignment() {
    Node* expression = ParseAssignment();
    if (expression == nullptr) {
        SyntaxError("invalid expression");
    }
    return expression;
}

// Returns nullptr, with nothing consumed, when the next token starts no expression. Assignment
// groups to the right through the recursion: `a = b = 3` becomes a = (b = 3).
Node* Parser::ParseAssignment() {
    NestingGuard guard(*this);
    Node* target = ParseConditional();
    // When the left side may not be assigned, the operator is left unread: for `a + b = 3` the sum
    // is returned and the caller meets the '='.
    if (target == nullptr || !MayBeAssigned(target->kind) || !IsAssignmentOperator(Peek().kind)) {
        return target;
    }
    const Token op = Consume();
    Node* value = ParseAssignment();
    if (value == nullptr) {
        // A function is accepted only directly after a plain '='. After `+=`, or as an argument,
        // array element or property value, the keyword starts no expression and leads to "invalid
        // expression". The test can still see the keyword because the failed ParseAssignment
        // consumed nothing.
        if (op.kind != '=' || !PeekIs(tok::Function)) {
            SyntaxError("invalid expression");
        }
        // A function expression: the function goes to the function list and the value is the
        // global that holds it.
        FunctionNode* function = ParseFunction();
        value = tree_.Make<IdentifierNode>(function->line, function->internalName);
    }
    auto* node = tree_.Make<AssignmentNode>(op.line, op.kind, target, value);
    SetHeight(node, {target, value});
    return node;
}

// Both branches are full assignments, so conditionals chain to the right: `a ? b : c ? d : e`
// becomes a ? b : (c ? d : e), and in `a ? b : c = d` the assignment belongs to the last branch.
Node* Parser::ParseConditional() {
    Node* condition = ParseBinary(1);
    if (condition == nullptr || !PeekIs('?')) {
        return condition;
    }
    const int line = Consume().line;
    Node* then = RequireAssignment();
    Expect(':', "missing : in conditional expression");
    Node* otherwise = RequireAssignment();
    auto* node = tree_.Make<ConditionalNode>(line, condition, then, otherwise);
    SetHeight(node, {condition, then, otherwise});
    return node;
}

// Parses operators of minimumLevel and tighter. In `a - b - c * d` the first '-' has level 9, so
// its right side is parsed from level 10 and stops at the second '-', giving a - b. The loop then
// takes the second '-', whose right side takes in the '*': (a - b) - (c * d).
Node* Parser::ParseBinary(int minimumLevel) {
    Node* left = ParseUnary();
    if (left == nullptr) {
        return nullptr;
    }
    for (;;) {
        const int op = Peek().kind;
        const BinaryOperator binary = BinaryOperatorOf(op);
        if (binary.level == 0 || binary.level < minimumLevel) {
            return left;
        }
        const int line = Consume().line;
        // Asking for one level more on the right is what makes equal levels group to the left. The
        // recursion needs no guard of its own: the level rises with each step, and the tightest
        // one goes straight to ParseUnary, which has a guard.
        Node* right = binary.level == kTightestLevel ? ParseUnary() : ParseBinary(binary.level + 1);
        if (right == nullptr) {
            SyntaxError("invalid expression");
        }
        auto* node = tree_.Make<BinaryNode>(binary.kind, line, op, left, right);
        // Comparisons are marked Boolean whatever their operands are. A logical operator is marked
        // only when both sides are: `a < b && c == d` is, `a < b && c` with a plain name is not.
        if (binary.kind == NodeKind::Equality || binary.kind == NodeKind::Relational ||
            (binary.kind == NodeKind::Logical && left->type == TypeHint::Boolean &&
             right->type == TypeHint::Boolean)) {
            node->type = TypeHint::Boolean;
        }
        // Long chains grow the tree through the loop without nesting calls, so this height check,
        // not the nesting guard, is what limits them.
        SetHeight(node, {left, right});
        left = node;
    }
}

// Prefix operators stack through the recursion, and the operand ends before any binary operator:
// `-a * b` is (-a) * b. The guard also covers parentheses and literals, since each operand passes
// through here.
Node* Parser::ParseUnary() {
    NestingGuard guard(*this);
    const int op = Peek().kind;
    if (!IsUnaryOperator(op)) {
        return ParsePostfix();
    }
    const int line = Consume().line;
    Node* operand = ParseUnary();
    if (operand == nullptr) {
        SyntaxError("invalid expression");
    }
    auto* node = tree_.Make<UnaryNode>(NodeKind::Unary, line, op, operand);
    SetHeight(node, {operand});
    return node;
}

// Takes one postfix operator at most, so the second one in `a++ ++` is left for the caller.
Node* Parser::ParsePostfix() {
    Node* operand = ParseCall();
    if (operand == nullptr) {
        return nullptr;
    }
    // An operator on a later line belongs to the next statement.
    const Token& next = Peek();
    if ((next.kind != tok::PlusPlus && next.kind != tok::MinusMinus) || next.line != currentLine_) {
        return operand;
    }
    const Token op = Consume();
    auto* node = tree_.Make<UnaryNode>(NodeKind::Postfix, op.line, op.kind, operand);
    SetHeight(node, {operand});
    return node;
}

// ParseMember takes everything up to the first '('; from there calls and suffixes may alternate
// freely. `a.b(1)[2].c()` becomes the member a.b, then a call, an index, a member and a call, each
// wrapping the one before.
Node* Parser::ParseCall() {
    Node* expression = ParseMember();
    if (expression == nullptr || !PeekIs('(')) {
        return expression;
    }
    for (;;) {
        if (PeekIs('(')) {
            auto* call = tree_.Make<CallNode>(NodeKind::Call, Peek().line, expression);
            ParseArguments(*call);
            expression = call;
        } else if (Node* suffixed = ParseMemberSuffix(expression)) {
            expression = suffixed;
        } else {
            return expression;
        }
    }
}

// Parses a primary or a `new` expression with its suffixes, but no calls. That is why in `new
// A.B(1).c` the constructor is A.B, the parentheses belong to `new`, and .c applies to the created
// object.
Node* Parser::ParseMember() {
    Node* expression;
    if (PeekIs(tok::New)) {
        NestingGuard guard(*this);
        const int line = Consume().line;
        // The inner `new` takes the first argument list: in `new new A(1)(2)`, (1) goes to A and
        // (2) to the result of the inner one.
        Node* constructor = ParseMember();
        if (constructor == nullptr) {
            SyntaxError("invalid expression");
        }
        auto* node = tree_.Make<CallNode>(NodeKind::New, line, constructor);
        if (PeekIs('(')) {
            ParseArguments(*node);
        } else {
            // Without parentheses ParseArguments is not called, so the height it would have set is
            // set here.
            SetHeight(node, {constructor});
        }
        expression = node;
    } else {
        expression = ParsePrimary();
        if (expression == nullptr) {
            return nullptr;
        }
    }
    while (Node* suffixed = ParseMemberSuffix(expression)) {
        expression = suffixed;
    }
    return expression;
}

// Wraps `object` in one index or member node. A nullptr result means that no suffix follows and
// nothing was consumed, which ends the loops of ParseMember and ParseCall.
Node* Parser::ParseMemberSuffix(Node* object) {
    if (PeekIs('[')) {
        const int line = Consume().line;
        Node* index = ParseExpression();
        if (index == nullptr) {
            SyntaxError("invalid expression");
        }
        Expect(']', "missing ] in index expression");
        auto* node = tree_.Make<IndexNode>(line, object, index);
        SetHeight(node, {object, index});
        return node;
    }
    if (PeekIs('.')) {
        const int line = Consume().line;
        Token name = Consume();
        // A keyword is no identifier token, so a property with such a name can be reached only in
        // brackets: `a["new"]`, not `a.new`.
        if (name.kind != tok::Identifier) {
            SyntaxError("illegal identifier");
        }
        auto* node = tree_.Make<MemberNode>(line, object, std::move(name.text));
        SetHeight(node, {object});
        return node;
    }
    return nullptr;
}

// Fills in the arguments of a call or `new` node whose callee is already set, and then its height.
// Empty parentheses leave the argument list as it was.
void Parser::ParseArguments(CallNode& call) {
    Expect('(', "missing ( before arguments");
    for (;;) {
        if (Accept(')')) { // also after a trailing comma
            break;
        }
        Node* argument = RequireAssignment();
        call.arguments = Prepend(call.arguments, argument);
        ++call.argumentCount;
        const int next = Consume().kind;
        if (next == ')') {
            break;
        }
        if (next != ',') {
            SyntaxError("missing ) after argument list");
        }
    }
    SetHeightWithList(&call, call.arguments, {call.callee});
}

// Peeks first and consumes only once a case matches. The nullptr of the default case therefore
// leaves the token in place, and the rules above pass it up as "no expression here".
Node* Parser::ParsePrimary() {
    const int kind = Peek().kind;
    switch (kind) {
    case tok::This: return tree_.Make<LeafNode>(NodeKind::This, Consume().line);
    case tok::Null: {
        auto* node = tree_.Make<LeafNode>(NodeKind::Null, Consume().line);
        node->type = TypeHint::Null;
        return node;
    }
    case tok::True:
    case tok::False: {
        auto* node = tree_.Make<LeafNode>(kind == tok::True ? NodeKind::True : NodeKind::False, Consume().line);
        node->type = TypeHint::Boolean;
        return node;
    }
    case tok::Undefined: return tree_.Make<LeafNode>(NodeKind::Undefined, Consume().line);
    case tok::Identifier: {
        Token token = Consume();
        return tree_.Make<IdentifierNode>(token.line, std::move(token.text));
    }
    case tok::Number: {
        const Token token = Consume();
        auto* node = tree_.Make<NumberNode>(token.line, token.number);
        node->type = TypeHint::Double;
        return node;
    }
    case tok::Integer: {
        const Token token = Consume();
        auto* node = tree_.Make<IntegerNode>(token.line, token.integer);
        node->type = TypeHint::Integer;
        return node;
    }
    case tok::String: {
        Token token = Consume();
        auto* node = tree_.Make<StringNode>(token.line, std::move(token.text));
        node->type = TypeHint::String;
        return node;
    }
    case '/': {
        const int line = Consume().line;
        // A '/' where an operand is expected starts a regular expression; after an operand
        // ParseBinary reads it as division. The slash must be consumed and nothing peeked before
        // this call, because the lexer has to stand directly behind it.
        RegExpLiteral literal = lexer_.ScanRegExp();
        auto* node = tree_.Make<RegExpNode>(line, std::move(literal.body), literal.flags);
        node->type = TypeHint::RegExp;
        return node;
    }
    case '[': return ParseArrayLiteral();
    case '{': return ParseObjectLiteral();
    case '(': {
        Consume();
        Node* expression = ParseExpression();
        if (expression == nullptr) {
            SyntaxError("invalid expression");
        }
        Expect(')', "invalid expression");
        // Parentheses leave no node behind: `(a) = 1` has the same target as `a = 1`, while `(a,
        // b) = 1` is still refused because a comma node may not be assigned.
        return expression;
    }
    default: return nullptr;
    }
}

// Holes become Empty nodes and count as elements, so later elements keep their positions: `[1,,2]`
// has 3 elements, `[1,]` has 2, `[,]` has 2 and `[]` has none.
Node* Parser::ParseArrayLiteral() {
    auto* array = tree_.Make<ArrayLiteralNode>(Consume().line);
    array->type = TypeHint::Array;
    const auto addHole = [&] {
        array->elements = Prepend(array->elements, tree_.Make<LeafNode>(NodeKind::Empty, currentLine_));
        ++array->elementCount;
    };
    // Tells a separating comma from one that stands for a hole; it is true only directly after an
    // element.
    bool afterElement = false;
    for (;;) {
        if (Accept(']')) {
            break;
        }
        if (Accept(',')) {
            // A comma not preceded by an element is a hole; so is a comma right before the
            // closing bracket once the literal has anything in it.
            if (!afterElement) {
                addHole();
            }
            afterElement = false;
            // Peeked at, not accepted: the bracket itself is taken at the top of the loop, which
            // then ends.
            if (PeekIs(']') && array->elementCount > 0) {
                addHole();
            }
            continue;
        }
        array->elements = Prepend(array->elements, RequireAssignment());
        ++array->elementCount;
        afterElement = true;
        if (!PeekIs(',') && !PeekIs(']')) {
            // Moves currentLine_ to the unexpected token, so the error names its line.
            Consume();
            SyntaxError("missing ] after element list");
        }
    }
    SetHeightWithList(array, array->elements);
    return array;
}

// Collects properties in source form: a repeated key is not detected here, so `{a: 1, a: 2}`
// yields two property nodes.
Node* Parser::ParseObjectLiteral() {
    auto* object = tree_.Make<ObjectLiteralNode>(Consume().line);
    object->type = TypeHint::Object;
    for (;;) {
        Token key = Consume();
        if (key.kind == '}') { // {} or a trailing comma
            break;
        }
        // Keywords and fractional numbers are refused as keys; a keyword can be used when quoted.
        if (key.kind != tok::Identifier && key.kind != tok::String && key.kind != tok::Integer) {
            SyntaxError("invalid property id");
        }
        Expect(':', "missing : after property id");
        // The token kind is kept because both key fields below are filled whatever the key was; it
        // tells which of them holds the key.
        auto* property = tree_.Make<PropertyNode>(key.line, key.kind);
        property->keyText = std::move(key.text);
        property->keyInteger = key.integer;
        property->value = RequireAssignment();
        // Needed before the property joins the list, as SetHeightWithList reads the heights of the
        // properties, not of their values.
        SetHeight(property, {property->value});
        object->properties = Prepend(object->properties, property);
        ++object->propertyCount;
        const int next = Consume().kind;
        if (next == '}') {
            break;
        }
        if (next != ',') {
            SyntaxError("missing } after property list");
        }
    }
    SetHeightWithList(object, object->properties);
    return object;
}

} // namespace lumox::compiler
