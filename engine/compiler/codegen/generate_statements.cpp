// Statements other than switch, for-in and try.
#include "engine/compiler/codegen/code_generator.h"
#include "engine/compiler/codegen/line_scope.h"

namespace lumox::compiler {
namespace {

// Looks through labels, so in `a: b: while (x)` both labels count as standing before a loop.
bool IsLoop(const Node* node) {
    while (node->kind == NodeKind::Labelled) {
        node = node->As<LabelledNode>().statement;
    }
    switch (node->kind) {
    case NodeKind::While: case NodeKind::DoWhile: case NodeKind::For: case NodeKind::ForIn:
        return true;
    default:
        return false;
    }
}

} // namespace

void CodeGenerator::GenerateStatementList(const Node* list) {
    for (const Node* statement = list; statement != nullptr; statement = statement->next) {
        GenerateStatement(statement);
    }
}

// A statement that runs to its end must leave the stack as deep as it found it, which is why
// expression results are popped here. Nested statements set their own line, and this one's line
// returns after each of them.
void CodeGenerator::GenerateStatement(const Node* node) {
    LineScope line(*this, node->line);
    switch (node->kind) {
    case NodeKind::ExpressionStatement:
        GenerateExpression(node->As<ExpressionStatementNode>().expression);
        Emit(OP_POP);
        break;
    case NodeKind::Assignment: // a structure declaration
        GenerateExpression(node);
        Emit(OP_POP);
        break;
    case NodeKind::DllImport: GenerateDllImport(node->As<DllImportNode>()); break;
    case NodeKind::Empty: break;
    case NodeKind::Block:
        scopes_.Open();
        GenerateStatementList(node->As<BlockNode>().statements);
        scopes_.Close();
        break;
    case NodeKind::Var: GenerateVar(node->As<VarNode>()); break;
    case NodeKind::If: GenerateIf(node->As<IfNode>()); break;
    case NodeKind::While: GenerateWhile(node->As<LoopNode>()); break;
    case NodeKind::DoWhile: GenerateDoWhile(node->As<LoopNode>()); break;
    case NodeKind::For: GenerateFor(node->As<ForNode>()); break;
    case NodeKind::ForIn: GenerateForIn(node->As<ForInNode>()); break;
    case NodeKind::Switch: GenerateSwitch(node->As<SwitchNode>()); break;
    case NodeKind::Labelled: GenerateLabelled(node->As<LabelledNode>()); break;
    case NodeKind::Break: case NodeKind::Continue: GenerateBreakOrContinue(node->As<JumpNode>()); break;
    case NodeKind::Return: GenerateReturn(node->As<ValueStatementNode>()); break;
    case NodeKind::Throw:
        GenerateExpression(node->As<ValueStatementNode>().value);
        Emit(OP_THROW);
        break;
    case NodeKind::With: GenerateWith(node->As<WithNode>()); break;
    case NodeKind::Try: GenerateTry(node->As<TryNode>()); break;
    case NodeKind::NestedFunction: GenerateNestedFunction(node->As<NestedFunctionNode>()); break;
    default:
        diagnostics_.Error(node->line, "invalid statement");
    }
}

void CodeGenerator::GenerateVar(const VarNode& node) {
    if (!node.global) {
        GenerateDeclarators(node.declarators);
        return;
    }
    // Globals define nothing in the scope chain, and one without an initialiser emits no code.
    for (const Node* d = node.declarators; d != nullptr; d = d->next) {
        const auto& declarator = d->As<DeclaratorNode>();
        if (declarator.initialiser != nullptr) {
            LineScope line(*this, declarator.line);
            GenerateExpression(declarator.initialiser);
            EmitName(OP_SETGLOBAL, declarator.name);
        }
    }
}

void CodeGenerator::GenerateDeclarators(const Node* declarators) {
    for (const Node* d = declarators; d != nullptr; d = d->next) {
        const auto& declarator = d->As<DeclaratorNode>();
        LineScope line(*this, declarator.line);
        // Defined before the initialiser is generated, so a lookup of the same name inside it
        // finds the new slot and not an outer variable.
        const int slot = scopes_.DefineLocal(declarator.name, declarator.line);
        if (declarator.initialiser != nullptr) {
            GenerateExpression(declarator.initialiser);
            Emit(OP_SETLOCAL, slot);
        }
    }
}

void CodeGenerator::GenerateIf(const IfNode& node) {
    const int otherwise = NewLabel();
    const int end = NewLabel();
    GenerateExpression(node.condition);
    EmitConditionalJump(*node.condition, false, otherwise);
    GenerateStatement(node.then);
    EmitJump(OP_JMP, end);
    PlaceLabel(otherwise);
    if (node.otherwise != nullptr) {
        GenerateStatement(node.otherwise);
    }
    PlaceLabel(end);
}

// Makes the loop a target for break and continue. `keptCells` is the number of cells its code
// holds on the stack while the body runs, which a jump to an outer entry has to drop.
int CodeGenerator::PushLoopEntry(int breakLabel, int continueLabel, int keptCells) {
    ControlEntry entry;
    entry.breakLabel = breakLabel;
    entry.continueLabel = continueLabel;
    entry.keptCells = keptCells;
    const int index = control_.Push(entry);
    // The labels directly in front of this loop name it for `continue label`.
    for (int i = index - 1; i > 0 && control_.at(i).labelsLoop && control_.at(i).loopEntry < 0; --i) {
        // For `a: b: while (x)` with a at 1, b at 2 and the loop at 3, both labels get 3. The walk
        // stops at the first entry that is not a label still waiting for its loop, so an inner
        // loop can't take over an outer loop's labels.
        control_.at(i).loopEntry = index;
    }
    return index;
}

void CodeGenerator::GenerateWhile(const LoopNode& node) {
    const int top = NewLabel();
    const int end = NewLabel();
    PlaceLabel(top);
    GenerateExpression(node.condition);
    EmitConditionalJump(*node.condition, false, end);
    // `continue` can use the top label, because the condition is what has to run next.
    PushLoopEntry(end, top, 0);
    GenerateStatement(node.body);
    control_.Pop();
    EmitJump(OP_JMP, top);
    PlaceLabel(end);
}

void CodeGenerator::GenerateDoWhile(const LoopNode& node) {
    const int top = NewLabel();
    const int next = NewLabel();
    const int end = NewLabel();
    PlaceLabel(top);
    PushLoopEntry(end, next, 0);
    GenerateStatement(node.body);
    control_.Pop();
    // `continue` comes here and not to the top, so that the condition is still tested.
    PlaceLabel(next);
    {
        LineScope line(*this, node.condition->line);
        GenerateExpression(node.condition);
        EmitConditionalJump(*node.condition, true, top);
    }
    PlaceLabel(end);
}

void CodeGenerator::GenerateFor(const ForNode& node) {
    const bool declares = node.declarators != nullptr;
    if (declares) {
        // Opened ahead of the declarators so that the loop variables are visible in the condition,
        // body and update and end with the loop.
        scopes_.Open();
        GenerateDeclarators(node.declarators);
    } else if (node.initialiser != nullptr) {
        GenerateExpression(node.initialiser);
        Emit(OP_POP);
    }
    const int top = NewLabel();
    const int next = NewLabel();
    const int end = NewLabel();
    PlaceLabel(top);
    if (node.condition != nullptr) {
        GenerateExpression(node.condition);
        EmitConditionalJump(*node.condition, false, end);
    } else {
        Emit(OP_PUSHTRUE); // removed with the jump by the peephole pass
        EmitJump(OP_JF, end);
    }
    PushLoopEntry(end, next, 0);
    GenerateStatement(node.body);
    control_.Pop();
    // `continue` lands before the update; a jump to the top would skip it.
    PlaceLabel(next);
    if (node.update != nullptr) {
        GenerateExpression(node.update);
        Emit(OP_POP);
    }
    EmitJump(OP_JMP, top);
    PlaceLabel(end);
    if (declares) {
        scopes_.Close();
    }
}

// A label has two targets: its end for `break`, and its start for a `continue` that names
// something other than a loop, which runs that statement again.
void CodeGenerator::GenerateLabelled(const LabelledNode& node) {
    ControlEntry entry;
    entry.breakLabel = NewLabel();
    entry.name = node.label;
    entry.startLabel = NewLabel();
    entry.labelsLoop = IsLoop(node.statement);
    const int end = entry.breakLabel;
    PlaceLabel(entry.startLabel);
    control_.Push(entry);
    GenerateStatement(node.statement);
    control_.Pop();
    PlaceLabel(end);
}

// Searches the control entries from the innermost outwards, then undoes what was opened since the
// target. When a `continue` stands in a try body inside a switch inside a while loop, the switch
// has no continue label, so the loop is the target: the code leaves one try frame, drops the
// discriminant and jumps to the loop's top.
void CodeGenerator::GenerateBreakOrContinue(const JumpNode& node) {
    const bool isBreak = node.kind == NodeKind::Break;
    const char* const invalid = isBreak ? "invalid break" : "invalid continue";
    // The entry to leave to (inclusive) and the label to jump to.
    int target = -1;
    int label = kNoLabel;
    // Entry 0 is left out of the search, so a jump with no fitting entry around it keeps target -1
    // and is reported below.
    for (int i = control_.size() - 1; i > 0 && target < 0; --i) {
        ControlEntry& entry = control_.at(i);
        // Reached only while no target is found, so a loop that lies inside the finally body can
        // still be left or continued.
        if (entry.finallyBody) {
            diagnostics_.Error(node.line, "%s out of a finally block", isBreak ? "break" : "continue");
        }
        if (!node.label.empty()) {
            if (entry.name != node.label) {
                continue;
            }
            if (isBreak) {
                target = i;
                label = entry.breakLabel;
            } else if (entry.labelsLoop && entry.loopEntry >= 0) {
                // Takes the loop's entry and not the label's: the loop goes on and still needs its
                // kept cells, such as the pair of a for-in.
                target = entry.loopEntry;
                label = control_.at(target).continueLabel;
            } else {
                target = i;
                label = entry.startLabel;
            }
        } else if (isBreak ? entry.breakLabel != kNoLabel && entry.name.empty()
                           : entry.continueLabel != kNoLabel) {
            // A break without a label passes by named entries, so it leaves the nearest loop or
            // switch and not a labelled block.
            target = i;
            label = isBreak ? entry.breakLabel : entry.continueLabel;
        }
    }
    if (target < 0) {
        diagnostics_.Error(node.line, "%s", invalid);
    }
    int withDepth = 0;
    int tryDepth = 0;
    int cells = 0;
    for (int i = control_.size() - 1; i >= target; --i) {
        withDepth += control_.at(i).withDepth;
        tryDepth += control_.at(i).tryDepth;
        // With and try blocks counted in the target lie inside it and must be left, but its kept
        // cells belong to the code at the label. In `a: for (k in o) break a;` the label is the
        // target, so the loop's two cells are dropped here. A plain `break` drops none, because
        // the code at `exit` does.
        if (i > target) {
            cells += control_.at(i).keptCells;
        }
    }
    EmitRepeated(OP_ENDWITH, withDepth);
    EmitRepeated(OP_ENDTRY, tryDepth);
    EmitRepeated(OP_DROP, cells);
    EmitJump(OP_JMP, label);
}

void CodeGenerator::GenerateReturn(const ValueStatementNode& node) {
    // The value is computed before the try frames are left, so that an exception it raises is
    // still caught by the enclosing try statements.
    if (node.value != nullptr) {
        GenerateExpression(node.value);
    } else {
        Emit(OP_PUSHUNDEF);
    }
    // Only try frames are left explicitly; nothing is emitted for with objects or kept cells.
    EmitRepeated(OP_ENDTRY, control_.TotalTryDepth());
    Emit(OP_RET);
}

void CodeGenerator::GenerateWith(const WithNode& node) {
    GenerateExpression(node.object);
    Emit(OP_WITH);
    // Counted in the topmost entry (by index: the body may push entries of its own).
    const int depthIndex = control_.size() - 1;
    // Lets a break or continue out of the body emit the ENDWITH that it would otherwise jump past.
    ++control_.at(depthIndex).withDepth;
    GenerateStatement(node.body);
    --control_.at(depthIndex).withDepth;
    Emit(OP_ENDWITH, 1);
}

void CodeGenerator::GenerateNestedFunction(const NestedFunctionNode& node) {
    // The inner function becomes a property of the enclosing function object.
    EmitName(OP_GETGLOBAL, node.internalName);
    EmitName(OP_GETGLOBAL, node.enclosingName);
    // SETPROP takes both cells, the inner function and the enclosing one above it, so nothing
    // stays on the stack.
    EmitName(OP_SETPROP, node.declaredName);
}

void CodeGenerator::GenerateDllImport(const DllImportNode& node) {
    // Dll.registerFunction(dll, name, globalName, callType, returnType, argumentTypes...)
    const int count = node.argumentCount + 5;
    // The five fixed arguments use up part of the limit, so the message gives what remains for the
    // argument types.
    if (count > kMaxArguments) {
        diagnostics_.Error(node.line, "too many arguments (at most %d)", kMaxArguments - 5);
    }
    for (const Node* type = node.argumentTypes; type != nullptr; type = type->next) {
        GenerateExpression(type);
    }
    GenerateExpression(node.returnType);
    Emit(OP_PUSHCONST, constants_.String(node.callType));
    // An alias becomes the global name; without one the function's own name serves as both.
    Emit(OP_PUSHCONST, constants_.String(node.alias.empty() ? node.functionName : node.alias));
    Emit(OP_PUSHCONST, constants_.String(node.functionName));
    GenerateExpression(node.dll);
    Emit(OP_PUSHINT, count);
    EmitName(OP_GETGLOBAL, "Dll");
    EmitName(OP_CALLMETHOD, "registerFunction");
    // With two argument types `count` is 7. Under the result lie the seven arguments, the count
    // and `Dll`, so SINK 9 removes them and POP discards the result.
    Emit(OP_SINK, count + 2);
    Emit(OP_POP);
}

} // namespace lumox::compiler
