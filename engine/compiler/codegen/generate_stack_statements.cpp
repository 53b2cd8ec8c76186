// The statements that keep cells on the value stack while their bodies run: switch keeps the
// discriminant, for-in the object and the position, try the pending-exception flag.
#include "engine/compiler/codegen/code_generator.h"
#include "engine/compiler/codegen/line_scope.h"

#include <vector>

namespace lumox::compiler {

// Tests and bodies are laid out together in source order and joined by jumps: a failed test goes
// on to the next test, a finished body to the next body. Each test compares a copy, so the
// discriminant stays on the stack. With the clauses `case 1`, `default`, `case 2`, a failed first
// test goes to the third clause's test, and if that fails too, back to the default body.
void CodeGenerator::GenerateSwitch(const SwitchNode& node) {
    GenerateExpression(node.discriminant);
    const int end = NewLabel();
    ControlEntry entry;
    entry.breakLabel = end;
    entry.keptCells = 1;
    control_.Push(entry);

    std::vector<const CaseClauseNode*> clauses;
    for (const Node* c = node.clauses; c != nullptr; c = c->next) {
        clauses.push_back(&c->As<CaseClauseNode>());
    }
    const int count = static_cast<int>(clauses.size());
    std::vector<int> testLabels(count, kNoLabel);
    std::vector<int> bodyLabels(count, kNoLabel);
    int defaultIndex = -1;
    for (int i = 0; i < count; ++i) {
        if (clauses[i]->test == nullptr) {
            defaultIndex = i;
        }
        // Control runs straight into the first clause, so its test needs no label. Its body gets
        // one only when it is the default.
        if (i > 0) {
            testLabels[i] = NewLabel();
        }
        if (i > 0 || clauses[i]->test == nullptr) {
            bodyLabels[i] = NewLabel();
        }
    }
    // Call this only when there is a default clause. A default in first place has no test label,
    // so its body label serves.
    const auto defaultLabel = [&] {
        return defaultIndex == 0 ? bodyLabels[0] : testLabels[defaultIndex];
    };

    for (int i = 0; i < count; ++i) {
        const CaseClauseNode& clause = *clauses[i];
        LineScope line(*this, clause.line);
        const bool last = i == count - 1;
        int nextTest = end;
        if (last) {
            if (clause.test != nullptr && defaultIndex >= 0) {
                nextTest = defaultLabel();
            }
        } else if (clauses[i + 1]->test == nullptr && i + 1 < count - 1) {
            // The default stands next but is not last: step over it, since it may run only after
            // the remaining tests have failed.
            nextTest = testLabels[i + 2];
        } else {
            nextTest = testLabels[i + 1];
        }
        const int nextBody = last ? end : bodyLabels[i + 1];

        if (clause.test == nullptr) {
            // Without this jump a leading default would run before the tests. As the only clause
            // it has no tests to go to.
            if (i == 0 && nextTest != end) {
                EmitJump(OP_JMP, nextTest);
            }
            if (testLabels[i] != kNoLabel) {
                PlaceLabel(testLabels[i]);
            }
            PlaceLabel(bodyLabels[i]);
        } else {
            if (i > 0) {
                PlaceLabel(testLabels[i]);
            }
            Emit(OP_DUP);
            GenerateExpression(clause.test);
            Emit(OP_SEQ);
            EmitJump(OP_JF, nextTest);
            if (bodyLabels[i] != kNoLabel) {
                PlaceLabel(bodyLabels[i]);
            }
        }
        GenerateStatementList(clause.statements);
        LineScope after(*this, clause.lineAfter);
        EmitJump(OP_JMP, nextBody);
    }
    control_.Pop();
    LineScope endLine(*this, node.endLine);
    // `break` and a switch without a match both arrive here with the discriminant still on the
    // stack, so one POP serves both.
    PlaceLabel(end);
    discriminantPop_ = &Emit(OP_POP);
}

// ENUM uses up the object and position it works on and leaves a value and a flag, so a second pair
// is kept beneath and copied again for each round. `continue` goes to `next` and `break` to
// `exit`, both with just the kept pair on the stack.
void CodeGenerator::GenerateForIn(const ForInNode& node) {
    const bool declares = node.declarator != nullptr;
    int slot = -1;
    if (declares) {
        scopes_.Open();
        const auto& declarator = node.declarator->As<DeclaratorNode>();
        slot = scopes_.DefineLocal(declarator.name, declarator.line);
        if (declarator.initialiser != nullptr) {
            GenerateExpression(declarator.initialiser);
            Emit(OP_SETLOCAL, slot);
        }
    }
    // [o, 0, o, 0]: the object and position kept, and the pair ENUM steps.
    GenerateExpression(node.object);
    Emit(OP_DUP);
    Emit(OP_PUSH0);
    Emit(OP_SWAP);
    Emit(OP_PUSH0);
    const int loop = NewLabel();
    const int next = NewLabel();
    const int end = NewLabel();
    const int exit = NewLabel();
    PlaceLabel(loop);
    Emit(OP_ENUM);
    EmitJump(OP_JF, end);
    if (declares) {
        Emit(OP_SETLOCAL, slot);
    } else {
        StoreTarget(*node.target);
    }
    // Pushed once the value is stored and the stack is down to [o, i], the two cells that a jump
    // past this loop must drop.
    PushLoopEntry(exit, next, 2);
    GenerateStatement(node.body);
    control_.Pop();
    // [o, i] -> [o, i+1, o, i+1]
    PlaceLabel(next);
    // With i = 0 the stack becomes [o, 1], [o, 1, 1], [1, 1, o], [1, 1, o, o], [o, 1, 1, o] and at
    // last [o, 1, o, 1].
    Emit(OP_PUSH1);
    Emit(OP_ADD);
    Emit(OP_DUP);
    Emit(OP_ROLL, -3);
    Emit(OP_DUP);
    Emit(OP_ROLL, 4);
    Emit(OP_SWAP);
    EmitJump(OP_JMP, loop);
    PlaceLabel(end);
    // Removes the value cell that ENUM left under its false flag. `break` has no such cell and
    // enters after this POP.
    Emit(OP_POP);
    PlaceLabel(exit);
    Emit(OP_DROP, 2);
    if (declares) {
        scopes_.Close();
    }
}

// The normal and the exception path meet at `finallyLabel` with a flag on top, so the finally body
// is generated once and the flag then decides whether to throw again.
void CodeGenerator::GenerateTry(const TryNode& node) {
    // After the try body or a catch body the stack holds [false]; with an exception still to
    // be rethrown it holds [exception, true].
    const int finallyLabel = NewLabel();
    const int catchLabel = NewLabel();
    EmitJump(OP_TRY, catchLabel);
    {
        const int index = control_.size() - 1;
        // Lets a break, continue or return inside the body emit the ENDTRY for this frame.
        ++control_.at(index).tryDepth;
        GenerateStatement(node.body);
        --control_.at(index).tryDepth;
    }
    {
        LineScope afterBody(*this, node.lineAfterBody);
        Emit(OP_ENDTRY, 1);
        Emit(OP_PUSHFALSE);
        EmitJump(OP_JMP, finallyLabel);
    }

    PlaceLabel(catchLabel);
    if (node.catches == nullptr) {
        Emit(OP_PUSHTRUE);
    } else {
        LineScope catchLine(*this, node.catches->line);
        GenerateCatchClauses(node, finallyLabel);
    }

    PlaceLabel(finallyLabel);
    if (node.finallyBody != nullptr) {
        // break and continue may not leave a finally body: whether it keeps one cell or two
        // is known only at run time.
        ControlEntry boundary;
        boundary.finallyBody = true;
        control_.Push(boundary);
        GenerateStatement(node.finallyBody);
        control_.Pop();
    }
    LineScope endLine(*this, node.endLine);
    const int end = NewLabel();
    // JF takes the flag. If it was true, the exception is now on top for THROW.
    EmitJump(OP_JF, end);
    Emit(OP_THROW);
    PlaceLabel(end);
}

// Entered with the exception on top, and needs at least one catch clause. A second try frame
// covers guards and bodies, so an exception raised in a catch body still reaches the finally body.
// The last lines run on into `finallyLabel`, which the caller must place directly after this call.
void CodeGenerator::GenerateCatchClauses(const TryNode& node, int finallyLabel) {
    // [caught = false, exception]
    Emit(OP_PUSHFALSE);
    Emit(OP_SWAP);
    const int rethrow = NewLabel();
    EmitJump(OP_TRY, rethrow);
    const int depthIndex = control_.size() - 1;
    ++control_.at(depthIndex).tryDepth;

    std::vector<const CatchClauseNode*> clauses;
    for (const Node* c = node.catches; c != nullptr; c = c->next) {
        clauses.push_back(&c->As<CatchClauseNode>());
    }
    const int count = static_cast<int>(clauses.size());
    std::vector<int> testLabels(count);
    std::vector<int> bodyLabels(count);
    for (int i = 0; i < count; ++i) {
        testLabels[i] = NewLabel();
        bodyLabels[i] = NewLabel();
    }
    const int after = NewLabel();

    for (int i = 0; i < count; ++i) {
        const CatchClauseNode& clause = *clauses[i];
        LineScope line(*this, clause.line);
        const int next = i + 1 < count ? testLabels[i + 1] : after;
        PlaceLabel(testLabels[i]);
        scopes_.Open();
        const int slot = scopes_.DefineLocal(clause.variable, clause.line);
        Emit(OP_DUP);
        Emit(OP_SETLOCAL, slot);
        if (clause.guard != nullptr) {
            // An exception inside the guard counts as a failed guard.
            const int guardFailed = NewLabel();
            EmitJump(OP_TRY, guardFailed);
            ++control_.at(depthIndex).tryDepth;
            GenerateExpression(clause.guard);
            --control_.at(depthIndex).tryDepth;
            Emit(OP_ENDTRY, 1);
            EmitConditionalJump(*clause.guard, false, next);
            EmitJump(OP_JMP, bodyLabels[i]);
            PlaceLabel(guardFailed);
            // The guard's own exception lies above [false, exception]; dropping it restores what
            // the next test expects.
            Emit(OP_POP);
            EmitJump(OP_JMP, next);
        }
        // [caught = true, exception]
        PlaceLabel(bodyLabels[i]);
        Emit(OP_SWAP);
        Emit(OP_POP);
        Emit(OP_PUSHTRUE);
        Emit(OP_SWAP);
        ControlEntry body;
        // A jump out of the body must drop the flag and the exception.
        body.keptCells = 2;
        control_.Push(body);
        GenerateStatement(clause.body);
        control_.Pop();
        EmitJump(OP_JMP, after);
        scopes_.Close();
    }

    LineScope afterClauses(*this, clauses.front()->lineAfterLastClause);
    PlaceLabel(after);
    --control_.at(depthIndex).tryDepth;
    Emit(OP_ENDTRY, 1);
    // With no match, [false, exception] becomes [exception, false] and JT is not taken. After a
    // catch body the flag is true and the handled exception is popped.
    Emit(OP_SWAP);
    const int caught = NewLabel();
    EmitJump(OP_JT, caught);
    Emit(OP_PUSHTRUE); // no clause matched: rethrown after the finally body
    EmitJump(OP_JMP, finallyLabel);
    PlaceLabel(caught);
    Emit(OP_POP);
    Emit(OP_PUSHFALSE);
    EmitJump(OP_JMP, finallyLabel);

    // An exception thrown inside a catch body arrives on [caught, exception].
    PlaceLabel(rethrow);
    // Removes the flag and the old exception from under the new one: [true, e1, e2] becomes [e2],
    // then [e2, true].
    Emit(OP_SINK, 2);
    Emit(OP_PUSHTRUE);
}

} // namespace lumox::compiler
