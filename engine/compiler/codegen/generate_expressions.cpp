// Expressions: each leaves exactly one new cell on the value stack.
#include "engine/compiler/codegen/code_generator.h"
#include "engine/compiler/codegen/line_scope.h"
#include "engine/compiler/token.h"

namespace lumox::compiler {
namespace {

// The instruction of a binary or compound-assignment operator; 0 for none.
int OperatorInstruction(int token) {
    // A compound assignment shares the opcode of its plain operator, so `a -= b` and `a - b` both
    // use OP_SUB. Plain '=' yields 0, which is why GenerateAssignment handles it apart.
    switch (token) {
    case '*': case tok::StarAssign: return OP_MUL;
    case '/': case tok::SlashAssign: return OP_DIV;
    case '%': case tok::PercentAssign: return OP_MOD;
    case '+': case tok::PlusAssign: return OP_ADD;
    case '-': case tok::MinusAssign: return OP_SUB;
    case tok::Shl: case tok::ShlAssign: return OP_SHL;
    case tok::Shr: case tok::ShrAssign: return OP_SHR;
    case tok::Ushr: case tok::UshrAssign: return OP_USHR;
    case '&': case tok::AndAssign: return OP_AND;
    case '|': case tok::OrAssign: return OP_OR;
    case '^': case tok::XorAssign: return OP_XOR;
    case '<': return OP_LT;
    case '>': return OP_GT;
    case tok::LessEq: return OP_LE;
    case tok::GreaterEq: return OP_GE;
    case tok::EqEq: return OP_EQ;
    case tok::NotEq: return OP_NE;
    case tok::StrictEq: return OP_SEQ;
    case tok::StrictNotEq: return OP_SNE;
    default: return 0;
    }
}

// These three kinds are the ones StoreTarget can store to; a new kind needs a case there as well.
bool IsReference(NodeKind kind) {
    return kind == NodeKind::Identifier || kind == NodeKind::Member || kind == NodeKind::Index;
}

} // namespace

// Operands are generated by recursion before the instruction that uses them. Callers count on a
// net growth of one cell, so a case that left none or two would put the operands of the enclosing
// expression in the wrong place.
void CodeGenerator::GenerateExpression(const Node* node) {
    LineScope line(*this, node->line);
    switch (node->kind) {
    case NodeKind::Integer: {
        EmitInteger(node->As<IntegerNode>().value);
        break;
    }
    case NodeKind::Number: Emit(OP_PUSHCONST, constants_.Double(node->As<NumberNode>().value)); break;
    case NodeKind::String: Emit(OP_PUSHCONST, constants_.String(node->As<StringNode>().text)); break;
    case NodeKind::RegExp: {
        const auto& regexp = node->As<RegExpNode>();
        Emit(OP_PUSHCONST, constants_.RegExp(regexp.body, regexp.flags));
        break;
    }
    case NodeKind::Null: Emit(OP_PUSHNULL); break;
    case NodeKind::True: Emit(OP_PUSHTRUE); break;
    case NodeKind::False: Emit(OP_PUSHFALSE); break;
    case NodeKind::Undefined: Emit(OP_PUSHUNDEF); break;
    case NodeKind::This: Emit(OP_GETARG, 0); break;
    case NodeKind::Identifier: EmitVariable(node->As<IdentifierNode>().name, Access::Read, node->line); break;
    case NodeKind::Member: {
        const auto& member = node->As<MemberNode>();
        GenerateExpression(member.object);
        EmitName(OP_GETPROP, member.name);
        break;
    }
    case NodeKind::Index: {
        const auto& index = node->As<IndexNode>();
        GenerateExpression(index.object);
        GenerateExpression(index.index);
        Emit(OP_GETELEM);
        break;
    }
    case NodeKind::Comma: {
        const auto& comma = node->As<BinaryNode>();
        GenerateExpression(comma.left);
        Emit(OP_POP);
        GenerateExpression(comma.right);
        break;
    }
    case NodeKind::Logical: GenerateLogical(node->As<BinaryNode>()); break;
    case NodeKind::Bitwise: case NodeKind::Equality: case NodeKind::Relational: case NodeKind::Shift:
    case NodeKind::Multiplicative: case NodeKind::Additive:
        GenerateBinary(node->As<BinaryNode>());
        break;
    case NodeKind::Conditional: {
        const auto& conditional = node->As<ConditionalNode>();
        const int otherwise = NewLabel();
        const int end = NewLabel();
        GenerateExpression(conditional.condition);
        // For `c ? 1 : 2` a false c jumps over PUSH1 and the JMP to PUSH2. Both branches push one
        // cell but just one of them runs, so the depth at the end label is the same either way.
        EmitConditionalJump(*conditional.condition, false, otherwise);
        GenerateExpression(conditional.then);
        EmitJump(OP_JMP, end);
        PlaceLabel(otherwise);
        GenerateExpression(conditional.otherwise);
        PlaceLabel(end);
        break;
    }
    case NodeKind::Unary: GenerateUnary(node->As<UnaryNode>()); break;
    case NodeKind::Postfix: GenerateIncrement(node->As<UnaryNode>()); break;
    case NodeKind::Assignment: GenerateAssignment(node->As<AssignmentNode>()); break;
    case NodeKind::Call: GenerateCall(node->As<CallNode>()); break;
    case NodeKind::New: GenerateNew(node->As<CallNode>()); break;
    case NodeKind::ArrayLiteral: GenerateArrayLiteral(node->As<ArrayLiteralNode>()); break;
    case NodeKind::ObjectLiteral: GenerateObjectLiteral(node->As<ObjectLiteralNode>()); break;
    case NodeKind::Empty: Emit(OP_PUSHUNDEF); break; // an array hole
    default:
        diagnostics_.Error(node->line, "invalid expression");
    }
}

void CodeGenerator::EmitInteger(std::int64_t value) {
    // The range test comes before the narrowing cast: 3 becomes PUSH3, while 4 and -1 go to the
    // constant pool.
    if (value >= 0 && value <= 3) {
        EmitCount(static_cast<int>(value));
    } else {
        Emit(OP_PUSHCONST, constants_.Integer(value));
    }
}

void CodeGenerator::GenerateBinary(const BinaryNode& node) {
    GenerateExpression(node.left);
    GenerateExpression(node.right);
    Emit(OperatorInstruction(node.op));
}

// The result is one of the operands, not converted to a Boolean. The jump tests the copy made by
// DUP: in `0 || 5` the 0 is not truthy, so it is popped and 5 takes its place; in `0 && 5` the
// jump is taken and the original 0 remains as the result.
void CodeGenerator::GenerateLogical(const BinaryNode& node) {
    const int end = NewLabel();
    GenerateExpression(node.left);
    Emit(OP_DUP);
    EmitConditionalJump(*node.left, node.op == tok::OrOr, end);
    Emit(OP_POP);
    GenerateExpression(node.right);
    PlaceLabel(end);
}

void CodeGenerator::GenerateUnary(const UnaryNode& node) {
    // delete, ++ and -- work on the operand as a place, so they leave before its value is
    // generated below.
    switch (node.op) {
    case tok::Delete: GenerateDelete(node); return;
    case tok::PlusPlus: case tok::MinusMinus: GenerateIncrement(node); return;
    default: break;
    }
    GenerateExpression(node.operand);
    switch (node.op) {
    case '!': Emit(OP_NOT); break;
    case '-': Emit(OP_NEG); break;
    case '~':
        // XOR with -1 flips all bits: 5 becomes -6, as ~5 requires.
        Emit(OP_PUSHCONST, constants_.Integer(-1));
        Emit(OP_XOR);
        break;
    case '+': break; // no conversion
    case tok::Typeof: Emit(OP_TYPEOF); break;
    case tok::Void:
        Emit(OP_POP);
        Emit(OP_PUSHUNDEF);
        break;
    default: diagnostics_.Error(node.line, "invalid expression");
    }
}

void CodeGenerator::GenerateDelete(const UnaryNode& node) {
    const Node& operand = *node.operand;
    switch (operand.kind) {
    case NodeKind::Member: {
        const auto& member = operand.As<MemberNode>();
        // Only the object is evaluated: `delete a.b.c` reads a.b and passes c by name, without
        // reading c itself.
        GenerateExpression(member.object);
        EmitName(OP_DELPROP, member.name);
        break;
    }
    case NodeKind::Index: {
        const auto& index = operand.As<IndexNode>();
        GenerateExpression(index.object);
        GenerateExpression(index.index);
        Emit(OP_DELELEM);
        break;
    }
    case NodeKind::Identifier:
        EmitVariable(operand.As<IdentifierNode>().name, Access::Delete, operand.line);
        break;
    default:
        // Nothing to delete: the operand is evaluated for its effects and the result is true.
        GenerateExpression(&operand);
        Emit(OP_POP);
        Emit(OP_PUSHTRUE);
        break;
    }
}

void CodeGenerator::GenerateIncrement(const UnaryNode& node) {
    const Node& target = *node.operand;
    CheckTarget(target, node.line);
    const int op = node.op == tok::PlusPlus ? OP_ADD : OP_SUB;
    ReadTarget(target);
    // Starting from 5, postfix ++ builds 5 6 and the store takes the 6, leaving the old value;
    // prefix builds 6 6 and leaves the new one.
    if (node.kind == NodeKind::Postfix) {
        Emit(OP_DUP);
        Emit(OP_PUSH1);
        Emit(op);
    } else {
        Emit(OP_PUSH1);
        Emit(op);
        Emit(OP_DUP);
    }
    StoreTarget(target);
}

void CodeGenerator::GenerateAssignment(const AssignmentNode& node) {
    CheckTarget(*node.target, node.line);
    if (node.op == '=') {
        GenerateExpression(node.value);
    } else {
        ReadTarget(*node.target);
        GenerateExpression(node.value);
        Emit(OperatorInstruction(node.op));
    }
    // The store consumes one copy and the other remains as the value of the assignment, which `a =
    // b = 3` hands on to a.
    Emit(OP_DUP);
    StoreTarget(*node.target);
}

void CodeGenerator::CheckTarget(const Node& target, int line) {
    if (!IsReference(target.kind)) {
        diagnostics_.Error(line, "invalid assignment target");
    }
}

void CodeGenerator::ReadTarget(const Node& target) {
    GenerateExpression(&target);
}

// Expects the value on top of the stack. The target's parts go above it, giving value, object for
// SETPROP and value, object, index for SETELEM; the store removes them all, so the stack ends one
// cell lower than on entry.
void CodeGenerator::StoreTarget(const Node& target) {
    LineScope line(*this, target.line);
    switch (target.kind) {
    case NodeKind::Identifier:
        EmitVariable(target.As<IdentifierNode>().name, Access::Store, target.line);
        break;
    case NodeKind::Member: {
        const auto& member = target.As<MemberNode>();
        GenerateExpression(member.object);
        EmitName(OP_SETPROP, member.name);
        break;
    }
    case NodeKind::Index: {
        const auto& index = target.As<IndexNode>();
        GenerateExpression(index.object);
        GenerateExpression(index.index);
        Emit(OP_SETELEM);
        break;
    }
    default:
        diagnostics_.Error(target.line, "invalid assignment target");
    }
}

// The count is taken first so that a list over the limit fails before code for its items exists.
// For `f(a, b)` the list holds b, then a, so a ends on top. An empty list returns 0.
int CodeGenerator::GenerateReversedList(const Node* list, int limit, const char* tooMany, int line) {
    int count = 0;
    for (const Node* item = list; item != nullptr; item = item->next) {
        ++count;
    }
    if (count > limit) {
        diagnostics_.Error(line, "%s (at most %d)", tooMany, limit);
    }
    for (const Node* item = list; item != nullptr; item = item->next) {
        GenerateExpression(item);
    }
    return count;
}

void CodeGenerator::GenerateCall(const CallNode& node) {
    const int count = GenerateReversedList(node.arguments, kMaxArguments, "too many arguments", node.line);
    EmitCount(count);
    const Node& callee = *node.callee;
    if (callee.kind == NodeKind::Identifier) {
        const std::string& name = callee.As<IdentifierNode>().name;
        // The value is pushed inside `with` too, so CALL and CALLNAME start from the same cells
        // and one SINK fits both.
        EmitVariable(name, Access::Read, callee.line);
        // Inside `with` the with-objects are searched for a method of that name first.
        if (InsideWith()) {
            EmitName(OP_CALLNAME, name);
        } else {
            Emit(OP_CALL);
        }
    } else if (callee.kind == NodeKind::Member) {
        const auto& member = callee.As<MemberNode>();
        GenerateExpression(member.object);
        EmitName(OP_CALLMETHOD, member.name);
    } else {
        GenerateExpression(&callee);
        Emit(OP_CALL);
    }
    // Clears the arguments, the count and the callee cell from under the result: two arguments
    // give SINK 4, and the limit of 125 gives 127, the largest signed byte.
    Emit(OP_SINK, count + 2);
}

void CodeGenerator::GenerateNew(const CallNode& node) {
    const int count = GenerateReversedList(node.arguments, kMaxArguments, "too many arguments", node.line);
    EmitCount(count);
    GenerateExpression(node.callee);
    Emit(OP_NEW);
    // NEW leaves the new object below the top cell; SWAP raises it so that SINK keeps it and drops
    // the rest.
    Emit(OP_SWAP);
    Emit(OP_SINK, count + 2);
}

void CodeGenerator::GenerateArrayLiteral(const ArrayLiteralNode& node) {
    const int count =
        GenerateReversedList(node.elements, kMaxArguments, "too many array elements", node.line);
    // The negative count tells the Array constructor that the arguments are the elements.
    Emit(OP_PUSHINT, -count);
    EmitName(OP_GETGLOBAL, "Array");
    Emit(OP_NEW);
    Emit(OP_SWAP);
    // The operand uses the positive count: `[a, b]` pushes -2 but clears 4 cells. For `[]` the
    // pushed count is 0, the same as for `new` without arguments.
    Emit(OP_SINK, count + 2);
}

void CodeGenerator::GenerateObjectLiteral(const ObjectLiteralNode& node) {
    Emit(OP_PUSH0);
    EmitName(OP_GETGLOBAL, "Object");
    Emit(OP_NEW);
    Emit(OP_SWAP);
    Emit(OP_SINK, 2);
    // Last first, so the first of a repeated key is stored last and wins.
    for (const Node* p = node.properties; p != nullptr; p = p->next) {
        const auto& property = p->As<PropertyNode>();
        LineScope line(*this, property.line);
        // Each round works above the object: object, object, value, swapped to object, value,
        // object. The store takes the top two, or three with a key, so the object alone remains
        // and the stack does not grow with the number of properties.
        Emit(OP_DUP);
        GenerateExpression(property.value);
        Emit(OP_SWAP);
        if (property.keyKind == tok::Identifier) {
            // An identifier key goes into the instruction as a symbol and is held to the name
            // limit; string and integer keys are pushed and stored through SETELEM, and are not
            // checked against that limit here.
            EmitName(OP_SETPROP, property.keyText);
        } else if (property.keyKind == tok::String) {
            Emit(OP_PUSHCONST, constants_.String(property.keyText));
            Emit(OP_SETELEM);
        } else {
            EmitInteger(property.keyInteger);
            Emit(OP_SETELEM);
        }
    }
}

} // namespace lumox::compiler
