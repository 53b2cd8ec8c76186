/*
 * Turns a syntax tree into one linear instruction list, functions first and main code last. Each
 * body starts from reset scopes and control entries, then gets a LOCALS placeholder that is filled
 * in or removed once the body has shown how many locals it needs. Emit stamps what it appends with
 * the current line_, so that field must be set before emitting. The list is a std::list, which
 * keeps iterators and references to earlier instructions valid while code is appended; the LOCALS
 * fix-up and the check on the last POP rely on this.
 */
#include "engine/compiler/codegen/code_generator.h"

#include "engine/compiler/codegen/line_scope.h"

#include <algorithm>

namespace lumox::compiler {

void CodeGenerator::Generate(const SyntaxTree& tree) {
    for (const FunctionNode* function : tree.functions) {
        GenerateFunction(*function);
    }
    if (!tree.main.empty()) {
        GenerateMain(tree.main);
    }
}

void CodeGenerator::GenerateFunction(const FunctionNode& function) {
    LineScope line(*this, function.line);
    function_ = &function;
    control_.Reset();
    if (function.parameterCount > kMaxParameters) {
        diagnostics_.Error(function.line, "too many parameters (at most %d)", kMaxParameters);
    }
    scopes_.Reset();
    int slot = 2; // slot 0 is `this`, slot 1 the argument count
    for (const Node* parameter = function.parameters; parameter != nullptr; parameter = parameter->next) {
        // With the limit of 125, the last parameter takes slot 126, still inside a signed byte.
        scopes_.DefineArgument(parameter->As<IdentifierNode>().name, slot++, parameter->line);
    }

    Emit(kFunctionStart).name = CheckedName(function.internalName, function.line);
    Emit(OP_GETARG, 1);
    Emit(OP_ADD2);
    // Both counts include slots 0 and 1: a function of three parameters gets ENTER 5, after the
    // passed count plus 2.
    Emit(OP_ENTER, function.parameterCount + 2);
    // Inserted by hand, not through Emit, because FinishLocals needs the iterator; the line is
    // therefore set here as well.
    auto locals = code_.insert(code_.end(), Instruction{});
    locals->op = OP_LOCALS;
    locals->line = line_;
    if (function.usesArguments) {
        GenerateArgumentsObject(function, scopes_.DefineLocal("arguments", function.line));
    }
    GenerateStatementList(function.body);

    int lastLine = function.line;
    for (const Node* statement = function.body; statement != nullptr; statement = statement->next) {
        lastLine = statement->line;
    }
    line_ = lastLine;
    // Emitted even after a closing return, so that control reaching the end of the body returns
    // undefined.
    Emit(OP_PUSHUNDEF);
    Emit(OP_RET);
    FinishLocals(locals);
    function_ = nullptr;
}

void CodeGenerator::GenerateArgumentsObject(const FunctionNode& function, int slot) {
    // arguments = new Object; arguments[i] = slot i+2 for each argument; then length and callee.
    Emit(OP_PUSH0);
    EmitName(OP_GETGLOBAL, "Object");
    Emit(OP_NEW);
    Emit(OP_SWAP);
    Emit(OP_SINK, 2);
    Emit(OP_SETLOCAL, slot);
    Emit(OP_PUSH0);
    const int loop = NewLabel();
    const int done = NewLabel();
    // The index i stays on the stack through the loop, starting at 0; the loop ends once i >= the
    // count in slot 1.
    PlaceLabel(loop);
    Emit(OP_DUP);
    Emit(OP_GETARG, 1);
    Emit(OP_GE);
    EmitJump(OP_JT, done);
    // With i = 1 the stack runs 1 1 1, then 1 1 3, then 1 1 value; the swaps order it as value,
    // object, index for SETELEM, leaving i for INC.
    Emit(OP_DUP);
    Emit(OP_DUP);
    Emit(OP_ADD2);
    Emit(OP_GETSLOT);
    Emit(OP_SWAP);
    Emit(OP_GETLOCAL, slot);
    Emit(OP_SWAP);
    Emit(OP_SETELEM);
    Emit(OP_INC);
    EmitJump(OP_JMP, loop);
    PlaceLabel(done);
    // The index left by the loop equals the argument count and becomes the length.
    Emit(OP_GETLOCAL, slot);
    EmitName(OP_SETPROP, "length");
    EmitName(OP_GETGLOBAL, function.internalName);
    Emit(OP_GETLOCAL, slot);
    EmitName(OP_SETPROP, "callee");
}

// The list must not be empty, since front and back are read; Generate checks this.
void CodeGenerator::GenerateMain(const std::vector<Node*>& statements) {
    LineScope line(*this, statements.front()->line);
    control_.Reset();
    scopes_.Reset();
    Emit(kFunctionStart).name = ".main";
    auto locals = code_.insert(code_.end(), Instruction{});
    locals->op = OP_LOCALS;
    locals->line = line_;
    for (const Node* statement : statements) {
        GenerateStatement(statement);
    }
    line_ = statements.back()->line;
    // The value of a final expression statement stays on the stack as the script's result.
    if (code_.back().op == OP_POP && &code_.back() != discriminantPop_) {
        code_.pop_back();
    } else {
        Emit(OP_PUSHUNDEF);
    }
    FinishLocals(locals);
}

void CodeGenerator::FinishLocals(InstructionList::iterator locals) {
    const int needed = scopes_.localsNeeded();
    if (needed > kMaxLocals) {
        diagnostics_.Error(locals->line, "too many local variables (at most %d)", kMaxLocals);
    }
    if (needed == 0) {
        code_.erase(locals);
    } else {
        locals->operand = needed;
    }
}

Instruction& CodeGenerator::Emit(int op, std::int64_t operand) {
    Instruction& instruction = code_.emplace_back();
    instruction.op = op;
    instruction.operand = operand;
    instruction.line = line_;
    return instruction;
}

const std::string& CodeGenerator::CheckedName(const std::string& name, int line) {
    if (name.size() > kMaxNameLength) {
        diagnostics_.Error(line, "name too long (at most %d characters)", static_cast<int>(kMaxNameLength));
    }
    return name;
}

void CodeGenerator::EmitName(int op, const std::string& name) {
    Emit(op, constants_.Symbol(CheckedName(name, line_)));
}

void CodeGenerator::EmitCount(int count) {
    switch (count) {
    case 0: Emit(OP_PUSH0); break;
    case 1: Emit(OP_PUSH1); break;
    case 2: Emit(OP_PUSH2); break;
    case 3: Emit(OP_PUSH3); break;
    default: Emit(OP_PUSHINT, count); break;
    }
}

void CodeGenerator::EmitRepeated(int op, int count) {
    // Deep nesting can need more than a signed byte holds; several instructions do the same.
    constexpr int kMaxByteOperand = 127;
    // A count of 300 gives parts of 127, 127 and 46; 0 emits nothing.
    while (count > 0) {
        const int part = std::min(count, kMaxByteOperand);
        if (op == OP_DROP && part == 1) {
            Emit(OP_POP);
        } else {
            Emit(op, part);
        }
        count -= part;
    }
}

// The type hint picks the opcode: a known Boolean is tested directly, while any other type takes
// the truthiness variant.
void CodeGenerator::EmitConditionalJump(const Node& condition, bool jumpIfTrue, int label) {
    const bool boolean = condition.type == TypeHint::Boolean;
    if (jumpIfTrue) {
        EmitJump(boolean ? OP_JT : OP_JTRUTHY, label);
    } else {
        EmitJump(boolean ? OP_JF : OP_JFALSY, label);
    }
}

void CodeGenerator::EmitVariable(const std::string& name, Access access, int line) {
    const Variable* variable = scopes_.Find(name);
    // Known variables go by slot even inside `with`; only a delete there falls through to the
    // by-name instructions.
    const bool withDelete = access == Access::Delete && InsideWith();
    if (variable != nullptr && !withDelete) {
        const bool local = variable->kind == VariableKind::Local;
        switch (access) {
        case Access::Read: Emit(local ? OP_GETLOCAL : OP_GETARG, variable->slot); break;
        case Access::Store: Emit(local ? OP_SETLOCAL : OP_SETARG, variable->slot); break;
        case Access::Delete:
            // The null fills the cell that a member delete uses for its object, so the delete
            // still ends with one result cell.
            Emit(OP_PUSHNULL);
            Emit(local ? OP_DELLOCAL : OP_DELARG, variable->slot);
            break;
        }
        return;
    }
    CheckedName(name, line);
    const bool with = InsideWith();
    switch (access) {
    case Access::Read: EmitName(with ? OP_LOADVAR : OP_GETGLOBAL, name); break;
    case Access::Store: EmitName(with ? OP_SETVAR : OP_SETGLOBAL, name); break;
    case Access::Delete:
        Emit(OP_PUSHNULL);
        EmitName(with ? OP_DELVAR : OP_DELGLOBAL, name);
        break;
    }
}

} // namespace lumox::compiler
