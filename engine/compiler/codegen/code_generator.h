// The code generator: walks the syntax tree of one script into one instruction list holding
// every function (inner functions first) followed by the top-level code ".main". Errors (an
// invalid break, an operand beyond its limit, a store to something that is not a variable,
// member or element) end the compilation through the diagnostic channel.
//
// Expressions are in generate_expressions.cpp, statements in generate_statements.cpp, the
// statements that keep cells on the value stack (switch, for-in, try) in
// generate_stack_statements.cpp.
#pragma once

#include "engine/compiler/codegen/constant_table.h"
#include "engine/compiler/codegen/control_stack.h"
#include "engine/compiler/codegen/instruction.h"
#include "engine/compiler/codegen/scope_chain.h"
#include "engine/compiler/diagnostics.h"
#include "engine/compiler/syntax_tree.h"

#include <list>
#include <memory_resource>
#include <string>

namespace lumox::compiler {

// The compiler gives the list a pool of its own: one node per instruction, many erased by the
// optimizer, all freed together.
using InstructionList = std::pmr::list<Instruction>;

class CodeGenerator {
public:
    // The limits the instruction operands put on a script.
    static constexpr int kMaxArguments = 125;  // SINK n+2 has a signed byte operand
    static constexpr int kMaxParameters = 125; // parameters are frame slots 2... (signed byte)
    static constexpr int kMaxLocals = 32767;   // local slots are signed 16-bit operands
    static constexpr std::size_t kMaxNameLength = 255;

    CodeGenerator(Diagnostics& diagnostics, ConstantTable& constants, InstructionList& code)
        : diagnostics_(diagnostics), constants_(constants), code_(code) {}

    // Generates every function of the tree, then the main code when there is any.
    void Generate(const SyntaxTree& tree);

private:
    class LineScope;

    // Functions (code_generator.cpp).
    void GenerateFunction(const FunctionNode& function);
    void GenerateMain(const std::vector<Node*>& statements);
    void GenerateArgumentsObject(const FunctionNode& function, int slot);
    // Sets the LOCALS operand once the body is known, or removes it when no local is needed.
    void FinishLocals(InstructionList::iterator locals);

    // Emission.
    Instruction& Emit(int op, std::int64_t operand = 0);
    void EmitName(int op, const std::string& name);
    void EmitJump(int op, int label) { Emit(op, label); }
    void EmitCount(int count); // PUSH0..PUSH3, else PUSHINT
    void EmitInteger(std::int64_t value); // PUSH0..PUSH3, else PUSHCONST
    // ENDWITH, ENDTRY or DROP of any count, split to fit the signed byte operand.
    void EmitRepeated(int op, int count);
    void EmitConditionalJump(const Node& condition, bool jumpIfTrue, int label);
    int NewLabel() { return nextLabel_++; }
    void PlaceLabel(int label) { Emit(kLabel, label); }
    const std::string& CheckedName(const std::string& name, int line);

    // Variables.
    enum class Access { Read, Store, Delete };
    void EmitVariable(const std::string& name, Access access, int line);
    bool InsideWith() const { return control_.TotalWithDepth() > 0; }

    // Expressions (generate_expressions.cpp): each leaves one new cell on the stack.
    void GenerateExpression(const Node* node);
    void GenerateBinary(const BinaryNode& node);
    void GenerateLogical(const BinaryNode& node);
    void GenerateUnary(const UnaryNode& node);
    void GenerateDelete(const UnaryNode& node);
    void GenerateIncrement(const UnaryNode& node);
    void GenerateAssignment(const AssignmentNode& node);
    void GenerateCall(const CallNode& node);
    void GenerateNew(const CallNode& node);
    void GenerateArrayLiteral(const ArrayLiteralNode& node);
    void GenerateObjectLiteral(const ObjectLiteralNode& node);
    // Evaluates a list linked last first, in that order; returns its length.
    int GenerateReversedList(const Node* list, int limit, const char* tooMany, int line);
    // Reading and storing the target of an assignment, `++` or `--`; the store pops the value
    // pushed before the target's parts.
    void CheckTarget(const Node& target, int line);
    void ReadTarget(const Node& target);
    void StoreTarget(const Node& target);

    // Statements (generate_statements.cpp).
    void GenerateStatement(const Node* node);
    void GenerateStatementList(const Node* list);
    void GenerateVar(const VarNode& node);
    void GenerateDeclarators(const Node* declarators);
    void GenerateIf(const IfNode& node);
    void GenerateWhile(const LoopNode& node);
    void GenerateDoWhile(const LoopNode& node);
    void GenerateFor(const ForNode& node);
    void GenerateLabelled(const LabelledNode& node);
    void GenerateBreakOrContinue(const JumpNode& node);
    void GenerateReturn(const ValueStatementNode& node);
    void GenerateWith(const WithNode& node);
    void GenerateNestedFunction(const NestedFunctionNode& node);
    void GenerateDllImport(const DllImportNode& node);
    // Pushes a loop's control entry; labels that name the loop learn its continue label.
    int PushLoopEntry(int breakLabel, int continueLabel, int keptCells);

    // Switch, for-in and try (generate_stack_statements.cpp).
    void GenerateSwitch(const SwitchNode& node);
    void GenerateForIn(const ForInNode& node);
    void GenerateTry(const TryNode& node);
    void GenerateCatchClauses(const TryNode& node, int finallyLabel);

    Diagnostics& diagnostics_;
    ConstantTable& constants_;
    InstructionList& code_;
    ScopeChain scopes_;
    ControlStack control_;
    int nextLabel_ = 1;
    int line_ = 0;
    const FunctionNode* function_ = nullptr; // nullptr in main
    // The POP that drops a switch discriminant: main keeps a final POP only when it is this one
    // (the value of a final expression statement stays as the result; a discriminant does not).
    const Instruction* discriminantPop_ = nullptr;
};

} // namespace lumox::compiler
