/*
 * Executes bytecode functions on a value stack that grows downward, where sp is the free cell and
 * sp[1] the top value. RunFunction lays out the cells of a call, pushes the outermost frame and
 * loops around Execute, which decodes one word at a time and works on the registers held in
 * Machine. Script calls and returns swap those registers instead of recursing in C++. Runtime
 * errors travel as C++ exceptions to RunFunction, which resumes at the innermost script try frame
 * or rethrows. Natives and conversions can start nested runs, so the registers are synced to the
 * engine before such work.
 */
#include "engine/vm/interpreter.h"

#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/functions/function_records.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/properties/property_access.h"
#include "engine/strings/string_record.h"
#include "engine/vm/arithmetic.h"
#include "engine/vm/calls.h"
#include "engine/vm/collection_point.h"
#include "engine/vm/comparison.h"
#include "engine/vm/debug_info.h"
#include "engine/vm/elements.h"
#include "engine/vm/error_frames.h"
#include "engine/vm/frame.h"
#include "engine/vm/machine.h"
#include "engine/vm/with_scope.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace lumox {

// The shared exit for bytecode that breaks a checked rule. Callers rely on it not returning: Local
// and Slot, for instance, index the frame right after their range check.
void Fault(Machine& m) {
    Sync(m);
    RaiseBadBytecode(m.engine);
}

void StackOverflow(Machine& m) {
    Sync(m);
    RaiseError(m.engine, "stack overflow");
}

// Reads the argument count at sp[2], under the callee at sp[1], and checks it against the operands
// really present. With 5 operands the count may be at most 3, because the callee and the count
// itself take two. A count of -2 becomes 2 where negatives are allowed and is a fault elsewhere.
// Nothing is popped.
std::uint32_t CallCount(Machine& m, bool negativeAllowed) {
    Need(m, 2);
    const Value& n = m.sp[2];
    if (n.tag != TAG_INTEGER) Fault(m);
    std::int64_t cells = n.as.integer;
    if (cells < 0 && negativeAllowed) cells = -cells;
    if (cells < 0 || cells > Operands(m) - 2) Fault(m);
    return static_cast<std::uint32_t>(cells);
}

// Starts a script call by pushing a frame at the free cell, so that the cells the caller left
// above it become the callee's slots. The resume point is stored as a word index into the caller's
// code and must be computed before code and pc are replaced. The limit equals sp because the new
// frame has no operands yet. Execute simply goes on with the new registers.
void EnterScript(Machine& m, FunctionCode* callee, std::uint32_t passed) {
    if (FreeCells(m) < 10) StackOverflow(m);
    Value* base = m.sp;
    frame::Push(base, m.fp, passed, callee, static_cast<std::uint32_t>(m.pc - m.code->words));
    m.fp = base;
    m.sp = base - kFrameHeaderCells;
    m.limit = m.sp;
    m.code = callee;
    m.pc = callee->words;
}

namespace {

constexpr std::int64_t kEnterSlack = 1;

// Operand words are unsigned in the code stream; 0xFFFFFFFE read through this is -2, which is how
// backward jumps and negative ROLL depths are expressed.
std::int32_t Signed(std::uint32_t word) { return static_cast<std::int32_t>(word); }

// A budget of 0 means unlimited, so a counter that runs out must not stay there: it is put back to
// 1 and the error raised. From 3, two calls pass and the third raises. The catch paths spend as
// well, so after that a script try cannot swallow the exhaustion.
void SpendBudget(Machine& m) {
    std::uint64_t& budget = m.engine.vm.budget;
    if (budget == 0) return;
    if (--budget == 0) {
        budget = 1;
        Sync(m);
        RaiseError(m.engine, "execution budget exhausted");
    }
}

// The script try frames of the current run, innermost last, start above the host floor.
bool HasScriptTry(const Engine& e) { return e.vm.tries.size() > e.vm.hostFloor; }

// Continues at the innermost script try frame with the thrown value pushed. Operand cells of the
// try's frame that were popped after TRY may hold values the collector has since freed: they are
// cleared before the saved top makes them live again.
void CatchAt(Machine& m, const Value& thrown) {
    Engine& e = m.engine;
    const TryFrame t = e.vm.tries.back();
    e.vm.tries.pop_back();
    Value* throwTop = m.sp;
    // Finds how far up the operands of the try's frame reach at the throw. If the throw came from
    // a deeper frame, the links are followed to the frame called directly from the try's frame;
    // its base plus its widening is the free cell the caller had at that call. Otherwise sp itself
    // is that cell.
    if (m.fp != t.frameBase) {
        Value* callee = m.fp;
        while (callee != nullptr && frame::Link(callee) != t.frameBase) callee = frame::Link(callee);
        throwTop = callee != nullptr ? callee + frame::Widening(callee) : m.sp;
    }
    // The stack grows down, so this range holds the cells that were live at TRY and popped since.
    // With a saved top at cell 100 and two pops, throwTop is 102 and cells 101 and 102 are
    // cleared. If nothing live at TRY was popped, the loop does not run.
    for (Value* cell = t.stackTop + 1; cell <= throwTop; ++cell) *cell = Value::Undefined();
    m.fp = t.frameBase;
    m.sp = t.stackTop;
    m.code = t.code;
    m.pc = t.code->words + t.catchWord;
    m.limit = frame::OperandLimit(m.fp);
    *m.sp-- = thrown;
}

bool CatchRuntimeError(Machine& m) {
    Engine& e = m.engine;
    if (!HasScriptTry(e)) return false;
    // Spending comes before the catch: an exhausted budget raises from here, outside the try block
    // in RunFunction, and so leaves the run instead of reaching the script's handler.
    SpendBudget(m);
    const Value thrown = StringFromAnsi(e, e.errorBuffer);
    CatchAt(m, thrown);
    return true;
}

void Throw(Machine& m) {
    Engine& e = m.engine;
    Need(m, 1);
    if (HasScriptTry(e)) {
        // Copied out of its cell, because CatchAt clears popped cells before it pushes the value.
        const Value thrown = *++m.sp;
        SpendBudget(m);
        CatchAt(m, thrown);
        return;
    }
    Sync(m);
    // The value stays on the stack while its toString may run script code.
    const std::string text = StringToAnsi(ToString(e, m.sp[1]));
    SetErrorText(e, text);
    throw RuntimeError{};
}

void Try(Machine& m, std::int32_t displacement) {
    // CatchAt pushes the thrown value without a check of its own, so the cell for it is demanded
    // here.
    Room(m, 1);
    // pc already stands past the displacement, which therefore counts from the next instruction:
    // with pc at word 12, a displacement of -4 gives word 8.
    const auto catchWord = static_cast<std::uint32_t>(m.pc - m.code->words) + displacement;
    m.engine.vm.tries.push_back({m.sp, m.fp, m.code, catchWord});
}

// Stops at the host floor, so a count larger than the number of try frames this run has open
// cannot remove those of an outer run.
void EndTry(Machine& m, std::int32_t n) {
    std::vector<TryFrame>& tries = m.engine.vm.tries;
    while (n-- > 0 && HasScriptTry(m.engine)) tries.pop_back();
}

// ENTER: widens the frame to n slots when fewer were passed; cells move down by the difference.
void Enter(Machine& m, std::uint32_t n) {
    Need(m, 1);
    ++m.sp;  // the pushed slot count; the frame header knows the real one
    const std::uint32_t slots = frame::Slots(m.fp);
    if (slots >= n) return;
    // With 3 slots present and n of 5, d is 2: everything from the top operand up to the last slot
    // moves down by 2, which opens fp[4] and fp[5] of the moved frame for the missing slots. The
    // ranges overlap, hence memmove.
    const std::uint32_t d = n - slots;
    if (std::int64_t{FreeCells(m)} < std::int64_t{d} + kEnterSlack + 1) StackOverflow(m);
    Value* oldBase = m.fp;
    Value* lowest = m.sp + 1;
    std::memmove(static_cast<void*>(lowest - d), lowest, sizeof(Value) * static_cast<std::size_t>(oldBase + slots + 1 - lowest));
    m.fp = oldBase - d;
    for (std::uint32_t k = slots; k < n; ++k) m.fp[k + 1] = Value::Undefined();
    m.sp -= d;
    m.limit -= d;
    // The widening is recorded in the header so that RET can move the passed slots back to where
    // the caller left them.
    frame::SetInfo(m.fp, frame::Passed(m.fp), frame::Widening(m.fp) + d, frame::Locals(m.fp));
    // Try frames store raw cell addresses, so those belonging to this frame must move with it.
    // Frames further out lie above the moved cells and keep theirs.
    for (TryFrame& t : m.engine.vm.tries) {
        if (t.frameBase == oldBase) {
            t.frameBase -= d;
            t.stackTop -= d;
        }
    }
}

// Must run while the operand stack is empty, since Local addresses the cells directly under the
// frame header. The new cells are added to the count in the header and the limit is recomputed
// from it; without that they would still count as operands. A second LOCALS in the same frame adds
// to the first.
void Locals(Machine& m, std::int32_t n) {
    if (n < 0) Fault(m);
    if (std::int64_t{FreeCells(m)} < std::int64_t{n} + 10) StackOverflow(m);
    for (std::int32_t i = 0; i < n; ++i) *m.sp-- = Value::Undefined();
    frame::SetInfo(m.fp, frame::Passed(m.fp), frame::Widening(m.fp), frame::Locals(m.fp) + static_cast<std::uint32_t>(n));
    m.limit = frame::OperandLimit(m.fp);
}

// Local 0 is the first cell under the header and higher numbers lie lower. A negative index would
// reach the header and one past the count would reach operands, so both are faults.
Value& Local(Machine& m, std::int32_t k) {
    if (k < 0 || static_cast<std::uint32_t>(k) >= frame::Locals(m.fp)) Fault(m);
    return m.fp[-kFrameHeaderCells - k];
}

// Slot 0 is the this value, slot 1 the argument count and slot 2 the first argument, as
// RunFunction lays them out. Slots added by ENTER are in range too, so a missing argument reads as
// undefined.
Value& Slot(Machine& m, std::int32_t k) {
    if (k < 0 || static_cast<std::uint32_t>(k) >= frame::Slots(m.fp)) Fault(m);
    return m.fp[k + 1];
}

// The end of a run: the result becomes the last result, and a run the host started collects.
void EndRun(Machine& m, const Value& result, bool collect) {
    Engine& e = m.engine;
    e.lastResult = result;
    Sync(m);
    if (collect) Collect(e, m.sp);
}

// RET: returns the top cell to the caller, or ends the run in the outermost frame.
bool Return(Machine& m, bool collectAtEnd) {
    Need(m, 1);
    const Value result = m.sp[1];
    // Try frames opened in this frame end with it, even without ENDTRY; a later throw would
    // otherwise resume in a frame that no longer exists.
    Engine& e = m.engine;
    while (HasScriptTry(e) && e.vm.tries.back().frameBase == m.fp) e.vm.tries.pop_back();
    Value* caller = frame::Link(m.fp);
    if (caller == nullptr) {
        EndRun(m, result, collectAtEnd);
        return false;
    }
    // The header is read in full before the result is written, because without widening the result
    // lands on the frame base itself. With 3 passed slots and a widening of 2, fp[1] to fp[3] go
    // back up to fp[3] to fp[5] and the result is stored at fp[2], so the caller finds it on top
    // of the cells it passed and removes those itself.
    const std::uint32_t d = frame::Widening(m.fp);
    const std::uint32_t passed = frame::Passed(m.fp);
    const std::uint32_t returnWord = frame::ReturnWord(m.fp);
    if (d != 0) std::memmove(static_cast<void*>(m.fp + 1 + d), m.fp + 1, sizeof(Value) * passed);
    Value* base = m.fp + d;
    *base = result;
    m.sp = base - 1;
    m.fp = caller;
    m.code = frame::Code(caller);
    m.pc = m.code->words + returnWord;
    m.limit = frame::OperandLimit(caller);
    return true;
}

// Works on the raw 64-bit payload, not on the numeric value: a double gets n added to its bits.
// The sum is formed unsigned, so the largest integer plus 1 wraps to the smallest instead of being
// undefined behaviour.
void AddToPayload(Machine& m, std::int64_t n) {
    Need(m, 1);
    Value& top = m.sp[1];
    switch (top.tag) {
    case TAG_STRING:
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_NATIVE:
    case TAG_FUNCTION: Fault(m);  // a changed pointer would be memory corruption
    // These carry no payload, and an undefined one must keep 0 there: copied into a global it
    // would be read as that global's symbol node.
    case TAG_UNDEFINED:
    case TAG_NULL:
    case TAG_NAN: break;
    default: top.as.integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(top.as.integer) + n);
    }
}

// The cell is cleared before the class's destroy runs, which may not expect to see it again.
void DeleteNativeIn(Value& cell) {
    if (cell.tag != TAG_NATIVE) return;
    NativeHandle* handle = cell.as.native;
    cell = Value::Undefined();
    DestroyInstance(handle);
}

// Null, arrays and natives all answer "object", and the separate NaN tag still counts as a number.
// The views refer to string literals, which live as long as the program.
const std::u16string_view TypeName(const Value& v) {
    switch (v.tag) {
    case TAG_UNDEFINED: return u"undefined";
    case TAG_NULL:
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_NATIVE: return u"object";
    case TAG_BOOLEAN: return u"boolean";
    case TAG_INTEGER:
    case TAG_DOUBLE:
    case TAG_NAN: return u"number";
    case TAG_STRING: return u"string";
    case TAG_FUNCTION: return u"function";
    default: return u"";
    }
}

void TypeOf(Machine& m) {
    Need(m, 1);
    const std::u16string_view name = TypeName(m.sp[1]);
    // The string is stored in the operand cell before the collection point, so that a collection
    // there finds it on the stack.
    m.sp[1] = Value::String(NewStaticString(m.engine, name.data(), static_cast<std::uint32_t>(name.size())));
    CollectionPoint(m.engine, m.sp);
}

void PushGlobal(Machine& m, SymbolId id) {
    Value value = m.engine.globals.cells[id];
    // The payload of an undefined global belongs to that global, so a fresh undefined replaces the
    // copy before it is pushed. Otherwise a later store could carry one global's payload into
    // another.
    if (value.tag == TAG_UNDEFINED) {
        value = Value::Undefined();
        WarnIfUndefinedGlobal(m.engine, value, id);
    }
    Push(m, value);
}

void With(Machine& m) {
    Need(m, 1);
    SpendBudget(m);  // every later name lookup of the frame walks the list
    WithList* list = frame::With(m.fp);
    // The list starts with room for 4 objects and doubles when full, so the fifth WITH makes it 8.
    // The count is read before the reallocation, as the old block may be gone after it, and the
    // new address must go back into the frame header, where later lookups find the list.
    if (list == nullptr || list->count == list->capacity) {
        const std::uint32_t capacity = list == nullptr ? 4 : list->capacity * 2;
        const std::uint32_t count = list == nullptr ? 0 : list->count;
        list = static_cast<WithList*>(HeapRealloc(m.engine, list, sizeof(WithList) + sizeof(Value) * capacity));
        list->count = count;
        list->capacity = capacity;
        m.fp[-2].as.pointer = list;
    }
    list->values()[list->count++] = *++m.sp;
}

// A positive n buries the top at depth n, a negative one lifts the cell at depth -n to the top.
// With a, b, c from the top down, 3 gives b, c, a and -3 gives c, a, b. For n from -1 to 1 nothing
// happens.
void Roll(Machine& m, std::int32_t n) {
    Value* s = m.sp;
    if (n >= 2) {
        Need(m, n);
        const Value top = s[1];
        for (std::int32_t d = 1; d < n; ++d) s[d] = s[d + 1];
        s[n] = top;
    } else if (n <= -2) {
        Need(m, -n);
        const Value moved = s[-n];
        for (std::int32_t d = -n; d > 1; --d) s[d] = s[d - 1];
        s[1] = moved;
    }
}

// HALT never completes; under an execution budget it ends the run at once instead.
void Halt(Machine& m) {
    if (m.engine.vm.budget != 0) {
        // With 1 left, the next spend is the one that raises.
        m.engine.vm.budget = 1;
        SpendBudget(m);
    }
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Binary operators: the result replaces both operands.
template <class Op>
void Binary(Machine& m, Op op) {
    Need(m, 2);
    // The operator may run script code, and a nested RunFunction takes its stack from e.stackTop
    // rather than from m, so the registers are synced first. Both operands stay in their cells
    // until the result is known; sp[2] is the left one.
    Sync(m);
    const Value result = op(m.sp[2], m.sp[1]);
    m.sp[2] = result;
    ++m.sp;
}

// Tests the low 32 bits of the payload whatever the tag is, so the integer 4294967296 counts as
// zero here. JTRUTHY and JFALSY go through ToBoolean instead.
bool Jump(const Value& v) { return static_cast<std::uint32_t>(v.as.integer) != 0; }

// Runs until END or the outermost RET. Every case keeps the registers in m current, so a runtime
// error can be caught at a script try frame from any instruction.
void Execute(Machine& m, bool collectAtEnd) {
    Engine& e = m.engine;
    for (;;) {
        // The opcode is the low byte of the word, and operands follow as whole words. Each case
        // must consume its operand words, or they would be decoded as instructions.
        const std::uint32_t word = *m.pc++;
        switch (static_cast<std::uint8_t>(word)) {
        case OP_PUSH0: Push(m, Value::Integer(0)); break;
        case OP_PUSH1: Push(m, Value::Integer(1)); break;
        case OP_PUSH2: Push(m, Value::Integer(2)); break;
        case OP_PUSH3: Push(m, Value::Integer(3)); break;
        case OP_PUSHINT: Push(m, Value::Integer(Signed(*m.pc++))); break;
        case OP_PUSHUNDEF: Push(m, Value::Undefined()); break;
        case OP_PUSHFALSE: Push(m, Value::Boolean(false)); break;
        case OP_PUSHTRUE: Push(m, Value::Boolean(true)); break;
        case OP_PUSHNULL: Push(m, Value::Null()); break;
        case OP_PUSHCONST: Push(m, e.constants[*m.pc++]); break;
        case OP_NOP: break;

        case OP_GETLOCAL: Push(m, Local(m, Signed(*m.pc++))); break;
        case OP_SETLOCAL: {
            Value& local = Local(m, Signed(*m.pc++));
            Need(m, 1);
            CopyCell(local, *++m.sp);
            break;
        }
        case OP_GETARG: Push(m, Slot(m, Signed(*m.pc++))); break;
        case OP_SETARG: {
            Value& slot = Slot(m, Signed(*m.pc++));
            Need(m, 1);
            CopyCell(slot, *++m.sp);
            break;
        }
        // The index comes from the stack, so unlike GETARG a wrong type or range yields undefined
        // instead of a fault. Index 2 reads fp[3], the first argument.
        case OP_GETSLOT: {
            Need(m, 1);
            Value& top = m.sp[1];
            const bool inRange = top.tag == TAG_INTEGER && top.as.integer >= 0 &&
                                 static_cast<std::uint64_t>(top.as.integer) < frame::Slots(m.fp);
            top = inRange ? m.fp[top.as.integer + 1] : Value::Undefined();
            break;
        }
        case OP_GETGLOBAL: PushGlobal(m, static_cast<SymbolId>(*m.pc++)); break;
        case OP_SETGLOBAL: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            CopyCell(e.globals.cells[id], *++m.sp);
            break;
        }
        // The frame's with list is searched first and the global is the fallback, which also gives
        // the warning for an undefined name.
        case OP_LOADVAR: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Sync(m);
            Value v;
            if (LoadFromWith(e, frame::With(m.fp), id, v, m.sp)) Push(m, v);
            else PushGlobal(m, id);
            break;
        }
        case OP_SETVAR: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            Sync(m);
            // The value stays in its cell during the store, which may run script code, and is
            // popped only afterwards.
            if (!StoreIntoWith(e, frame::With(m.fp), id, m.sp[1], m.sp)) e.globals.cells[id] = m.sp[1];
            ++m.sp;
            break;
        }
        // The delete instructions for names need one operand cell and overwrite it with undefined
        // as their result, so the stack height does not change.
        case OP_DELVAR: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            DeleteFromWith(e, frame::With(m.fp), id);
            m.sp[1] = Value::Undefined();
            break;
        }
        case OP_DELGLOBAL: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            // Affects a global only while it holds a native; another kind of value stays in place.
            DeleteNativeIn(e.globals.cells[id]);
            m.sp[1] = Value::Undefined();
            break;
        }
        case OP_DELLOCAL: {
            Value& local = Local(m, Signed(*m.pc++));
            Need(m, 1);
            DeleteNativeIn(local);
            m.sp[1] = Value::Undefined();
            break;
        }
        case OP_DELARG: {
            Value& slot = Slot(m, Signed(*m.pc++));
            Need(m, 1);
            DeleteNativeIn(slot);
            m.sp[1] = Value::Undefined();
            break;
        }

        case OP_ADD2: AddToPayload(m, 2); break;
        case OP_INC: AddToPayload(m, 1); break;
        case OP_ADD:
            Need(m, 2);
            // Two integers are added in place, wrapping on overflow. This path creates nothing
            // that would need collecting, so it skips the collection point below.
            if (m.sp[2].tag == TAG_INTEGER && m.sp[1].tag == TAG_INTEGER) {
                m.sp[2].as.integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(m.sp[2].as.integer) +
                                                               static_cast<std::uint64_t>(m.sp[1].as.integer));
                ++m.sp;
                break;
            }
            Binary(m, [&](const Value& a, const Value& b) { return Add(e, a, b); });
            // Adding can create a string, so a collection may be due. It comes after Binary has
            // put the result on the stack.
            CollectionPoint(e, m.sp);
            break;
        case OP_SUB:
            Need(m, 2);
            if (m.sp[2].tag == TAG_INTEGER && m.sp[1].tag == TAG_INTEGER) {
                m.sp[2].as.integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(m.sp[2].as.integer) -
                                                               static_cast<std::uint64_t>(m.sp[1].as.integer));
                ++m.sp;
                break;
            }
            Binary(m, [&](const Value& a, const Value& b) { return Arithmetic(e, OP_SUB, a, b); });
            break;
        case OP_MUL:
        case OP_DIV:
        case OP_MOD: {
            const auto op = static_cast<Opcode>(word & 0xFF);
            Binary(m, [&](const Value& a, const Value& b) { return Arithmetic(e, op, a, b); });
            break;
        }
        case OP_AND:
        case OP_OR:
        case OP_XOR: {
            const auto op = static_cast<Opcode>(word & 0xFF);
            Binary(m, [&](const Value& a, const Value& b) { return Bitwise(e, op, a, b); });
            break;
        }
        case OP_SHL:
        case OP_SHR:
        case OP_USHR: {
            const auto op = static_cast<Opcode>(word & 0xFF);
            Binary(m, [&](const Value& a, const Value& b) { return Shift(e, op, a, b); });
            break;
        }
        case OP_NEG:
            Need(m, 1);
            Sync(m);
            m.sp[1] = Negate(e, m.sp[1]);
            break;
        case OP_NOT:
            Need(m, 1);
            m.sp[1] = Value::Boolean(!ToBoolean(m.sp[1]));
            break;
        case OP_SEQ:
        case OP_SNE: {
            const bool equal = (Need(m, 2), StrictEquals(m.sp[2], m.sp[1]));
            // One comparison serves both opcodes: for SNE the right side is false, so equal
            // operands give false.
            m.sp[2] = Value::Boolean(equal == ((word & 0xFF) == OP_SEQ));
            ++m.sp;
            break;
        }
        case OP_EQ:
        case OP_NE: {
            const bool wantEqual = (word & 0xFF) == OP_EQ;
            Binary(m, [&](const Value& a, const Value& b) { return Value::Boolean(LooseEquals(e, a, b) == wantEqual); });
            break;
        }
        case OP_LT:
        case OP_LE:
        case OP_GT:
        case OP_GE: {
            const auto op = static_cast<Opcode>(word & 0xFF);
            Need(m, 2);
            if (m.sp[2].tag == TAG_INTEGER && m.sp[1].tag == TAG_INTEGER) {
                const std::int64_t a = m.sp[2].as.integer, b = m.sp[1].as.integer;
                const bool r = op == OP_LT ? a < b : op == OP_LE ? a <= b : op == OP_GT ? a > b : a >= b;
                m.sp[2] = Value::Boolean(r);
                ++m.sp;
                break;
            }
            Binary(m, [&](const Value& a, const Value& b) { return Relational(e, op, a, b); });
            break;
        }
        case OP_TYPEOF: TypeOf(m); break;

        // The displacement counts from the word after the operand: a JMP at word 10 needs -12 to
        // reach word 0. Backward jumps spend budget, so a loop built from them cannot run forever
        // when a budget is set.
        case OP_JMP: {
            const std::int32_t d = Signed(*m.pc++);
            if (d < 0) SpendBudget(m);
            m.pc += d;
            break;
        }
        // The condition is popped whether or not the jump is taken.
        case OP_JT:
        case OP_JF:
        case OP_JTRUTHY:
        case OP_JFALSY: {
            const std::int32_t d = Signed(*m.pc++);
            Need(m, 1);
            const Value& v = *++m.sp;  // read in place: the cell stays intact below the top
            const std::uint8_t op = static_cast<std::uint8_t>(word);
            bool taken;
            if (op == OP_JT) taken = Jump(v);
            else if (op == OP_JF) taken = !Jump(v);
            else if (op == OP_JTRUTHY) taken = ToBoolean(v);
            else taken = !ToBoolean(v);
            if (taken) {
                if (d < 0) SpendBudget(m);
                m.pc += d;
            }
            break;
        }

        case OP_GETPROP: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            Sync(m);
            Value v;
            if (!GetProperty(e, m.sp[1], id, v)) {
                WarnWithName(e, "Warning: using undefined property \"%s\"", SymbolName(e, id));
            }
            m.sp[1] = v;
            break;
        }
        // The object is on top and the value under it. Both stay on the stack during the store and
        // are gone before the collection point.
        case OP_SETPROP: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 2);
            Sync(m);
            SetProperty(e, m.sp[1], id, m.sp[2]);
            m.sp += 2;
            CollectionPoint(e, m.sp);
            break;
        }
        case OP_DELPROP: {
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            if (m.sp[1].tag == TAG_OBJECT) ObjectDelete(e, m.sp[1].as.object, id);
            m.sp[1] = Value::Undefined();
            break;
        }
        case OP_GETELEM: {
            Need(m, 2);
            Sync(m);
            const Value v = GetElement(e, m.sp[2], m.sp[1]);
            m.sp[2] = v;
            ++m.sp;
            break;
        }
        // From the top down the operands are the key, the container and the value.
        case OP_SETELEM:
            Need(m, 3);
            Sync(m);
            SetElement(e, m.sp[2], m.sp[1], m.sp[3]);
            m.sp += 3;
            CollectionPoint(e, m.sp);
            break;
        case OP_DELELEM:
            Need(m, 2);
            DeleteElement(e, m.sp[2], m.sp[1]);
            m.sp[2] = Value::Undefined();
            ++m.sp;
            break;
        // Both operand cells remain on the stack after the step.
        case OP_ENUM:
            Need(m, 2);
            EnumerateStep(e, m.sp[2], m.sp[1]);
            break;

        case OP_ROLL: Roll(m, Signed(*m.pc++)); break;
        case OP_SWAP: {
            Need(m, 2);
            const Value top = m.sp[1];
            m.sp[1] = m.sp[2];
            m.sp[2] = top;
            break;
        }
        // Keeps the top and removes the n cells under it: SINK 3 copies sp[1] to sp[4] and then
        // drops three cells. After a call this clears away the passed cells beneath the result.
        case OP_SINK: {
            const std::int32_t n = Signed(*m.pc++);
            if (n < 0) Fault(m);
            Need(m, n + 1);
            CopyCell(m.sp[n + 1], m.sp[1]);
            m.sp += n;
            break;
        }
        case OP_DROP: {
            const std::int32_t n = Signed(*m.pc++);
            if (n < 0) Fault(m);
            Need(m, n);
            m.sp += n;
            break;
        }
        case OP_POP: Need(m, 1); ++m.sp; break;
        case OP_DUP:
            Need(m, 1);
            Push(m, m.sp[1]);
            break;

        case OP_ENTER: Enter(m, *m.pc++); break;
        case OP_LOCALS: Locals(m, Signed(*m.pc++)); break;
        case OP_CALL: CallInstruction(m); break;
        case OP_CALLNAME: CallNameInstruction(m, static_cast<SymbolId>(*m.pc++)); break;
        case OP_CALLMETHOD: CallMethodInstruction(m, static_cast<SymbolId>(*m.pc++)); break;
        case OP_NEW: NewInstruction(m); break;
        case OP_RET:
            if (!Return(m, collectAtEnd)) return;
            break;
        case OP_END:
            // A function may end with no operands left, and the result is then undefined.
            EndRun(m, Operands(m) > 0 ? m.sp[1] : Value::Undefined(), collectAtEnd);
            return;
        case OP_HALT: Halt(m); break;

        case OP_WITH: With(m); break;
        // A count that is negative or larger than the list is ignored. The block keeps its
        // capacity for the next WITH of the frame.
        case OP_ENDWITH: {
            const std::int32_t n = Signed(*m.pc++);
            WithList* list = frame::With(m.fp);
            if (list != nullptr && n >= 0 && list->count >= static_cast<std::uint32_t>(n)) list->count -= n;
            break;
        }
        case OP_TRY: {
            const std::int32_t d = Signed(*m.pc++);
            Try(m, d);
            break;
        }
        case OP_ENDTRY: EndTry(m, Signed(*m.pc++)); break;
        case OP_THROW: Throw(m); break;

        default: Fault(m);
        }
    }
}

} // namespace

void RunFunction(Engine& e, const Value& function, const Value& thisValue, const Value* cells, std::uint32_t count,
                 RunEnd end) {
    // A run the host starts collects at its end; a run inside a run or a conversion never does,
    // because the native that started it may hold values the collector can not see.
    const bool collectAtEnd = end == RunEnd::Collect && e.vm.runDepth == 0;
    FunctionCode* code = function.as.function->code;
    // Even a call given no cells gets the one that holds the argument count, because slot 1 must
    // exist.
    const std::uint32_t countCells = count == 0 ? 1 : count;
    Machine m{e, e.stackTop, nullptr, nullptr, code, code->words};
    e.codePosition = m.pc;
    if (std::int64_t{FreeCells(m)} < std::int64_t{countCells} + 2 + 11) StackOverflow(m);
    *m.sp-- = function;
    // Pushed from the last argument to the first, so that slot numbers rise with argument numbers.
    // cells[0] is not read; the count is computed from the number of cells instead.
    for (std::uint32_t i = countCells; i-- > 1;) *m.sp-- = cells[i];
    *m.sp-- = Value::Integer(countCells - 1);  // slot 1 always matches the cells given
    *m.sp-- = thisValue;
    Value* base = m.sp;
    // The null link marks the outermost frame, and Return ends the run when it finds it.
    frame::Push(base, nullptr, countCells + 1, code, 0);
    m.fp = base;
    m.sp = base - kFrameHeaderCells;
    m.limit = m.sp;
    ++e.vm.runDepth;
    // After a caught error the registers already point at the catch code, so Execute is entered
    // again and carries on in the same run.
    for (;;) {
        try {
            Execute(m, collectAtEnd);
            --e.vm.runDepth;
            // Undoes the pushes above: the function, the this value and countCells more. Two
            // arguments make countCells 3, so 5 cells are released.
            e.stackTop = base + countCells + 2;
            return;
        } catch (const RuntimeError&) {
            if (CatchRuntimeError(m)) continue;
            // Reached when no script try is left in this run. m still describes the function that
            // failed, which may be deeper than the one the run started with, so the position is
            // taken from it before the exception leaves.
            e.vm.errorPosition = PositionIn(*m.code, m.pc);
            throw;
        }
    }
}

// Takes the this value before the function, the reverse of RunFunction. The single cell is an
// argument count of 0. Keep prevents a collection at the end even when the host converts a value
// outside any run. On failure the result is undefined.
bool RunFunctionForConversion(Engine& engine, const Value& thisValue, const Value& function, Value& result) {
    const Value cells[1] = {Value::Integer(0)};
    const bool ok = RunProtected(engine, [&] { RunFunction(engine, function, thisValue, cells, 1, RunEnd::Keep); });
    result = ok ? engine.lastResult : Value::Undefined();
    return ok;
}

} // namespace lumox
