/*
 * Executes the instruction words of a script function on the engine's value stack. RunFunction
 * lays out the outermost frame and calls Execute, which dispatches word by word until END or the
 * outermost RET. The Machine holds the run's top, position, frame, operand limit and code; Execute
 * keeps four of them in locals and writes them back before it calls a helper that works on the
 * Machine. A runtime error leaves Execute as a RuntimeError; RunFunction then resumes at a script
 * try frame, relying on the Machine as last written, or lets the error go on to the host.
 */
#include "engine/vm/interpreter.h"

#include "engine/arrays/array_record.h"
#include "engine/binding/native_handle.h"
#include "engine/conversions/conversions.h"
#include "engine/core/runtime_error.h"
#include "engine/core/warning.h"
#include "engine/functions/function_records.h"
#include "engine/heap/heap.h"
#include "engine/module/instruction_fusion.h"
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

void Fault(Machine& m) {
    Sync(m);
    RaiseBadBytecode(m.engine);
}

void StackOverflow(Machine& m) {
    Sync(m);
    RaiseError(m.engine, "stack overflow");
}

// Validates the cells of a call before anything is entered: sp[1] is the callee, sp[2] the count,
// and the counted cells must lie beyond them among this frame's operands. With 5 operands the
// largest count accepted is 3. With negativeAllowed, -3 is read as 3; otherwise a negative count
// is a fault.
std::uint32_t CallCount(Machine& m, bool negativeAllowed) {
    Need(m, 2);
    const Value& n = m.sp[2];
    if (n.tag != TAG_INTEGER) Fault(m);
    std::int64_t cells = n.as.integer;
    if (cells < 0 && negativeAllowed) cells = -cells;
    if (cells < 0 || cells > Operands(m) - 2) Fault(m);
    return static_cast<std::uint32_t>(cells);
}

// Builds the callee's frame just below the top, so the cells already pushed become its slots:
// `this` at sp[1] is slot 0, the count slot 1. The return word is measured from the caller's code,
// so m.pc must already be past the call's operand and m.code must still be the caller's. Limit
// equal to sp means the new frame starts with no operands, which keeps the callee from popping its
// own header.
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

std::int32_t Signed(std::uint32_t word) { return static_cast<std::int32_t>(word); }

// A budget of 0 means no limit. Stopping at 0 would therefore lift the limit, so the counter goes
// back to 1 before the error: with a budget of 3 the third call raises, and so does the next.
// CatchRuntimeError spends as well, which is why a script try frame cannot survive an exhausted
// budget.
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
    // When the error came from a called function, the cells to clear end where the call was made.
    // The loop follows the links to the frame called directly from the try's frame; its base plus
    // its widening is where the caller's top stood, since ENTER moves the base down by that
    // amount.
    if (m.fp != t.frameBase) {
        Value* callee = m.fp;
        while (callee != nullptr && frame::Link(callee) != t.frameBase) callee = frame::Link(callee);
        throwTop = callee != nullptr ? callee + frame::Widening(callee) : m.sp;
    }
    // With the saved top at cell 100 and the top at 103 when the error came, cells 101 to 103 are
    // cleared. When the stack is no shorter than at TRY, the loop does nothing.
    for (Value* cell = t.stackTop + 1; cell <= throwTop; ++cell) *cell = Value::Undefined();
    m.fp = t.frameBase;
    m.sp = t.stackTop;
    m.code = t.code;
    m.pc = t.code->words + t.catchWord;
    m.limit = frame::OperandLimit(m.fp);
    *m.sp-- = thrown;
}

// Runs after an exception has left Execute, so m must hold the state of the failing instruction.
// The budget is spent before the string is made; if it is used up, this raises again out of
// RunFunction's handler and ends the run. The script's catch code receives the message as a
// string.
bool CatchRuntimeError(Machine& m) {
    Engine& e = m.engine;
    if (!HasScriptTry(e)) return false;
    SpendBudget(m);
    const Value thrown = StringFromAnsi(e, e.errorBuffer);
    CatchAt(m, thrown);
    return true;
}

// Inside a script try frame the value itself travels to the catch code, so an object arrives as an
// object. With no try frame left, it is turned into text for the error buffer and goes on as a
// RuntimeError.
void Throw(Machine& m) {
    Engine& e = m.engine;
    Need(m, 1);
    if (HasScriptTry(e)) {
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
    // CatchAt pushes the thrown value at this same top with no check of its own, so the room for
    // one cell is tested here.
    Room(m, 1);
    // pc is already past TRY's operand, so the displacement counts from the next word: at word 12
    // with 8, the catch code starts at word 20. The code is saved beside the index because the
    // throw may happen in a callee's code.
    const auto catchWord = static_cast<std::uint32_t>(m.pc - m.code->words) + displacement;
    m.engine.vm.tries.push_back({m.sp, m.fp, m.code, catchWord});
}

// Stops at the host floor, so an oversized n cannot drop try frames opened before the host frame
// of this run; zero or a negative n drops none.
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
    const std::uint32_t d = n - slots;
    if (std::int64_t{FreeCells(m)} < std::int64_t{d} + kEnterSlack + 1) StackOverflow(m);
    Value* oldBase = m.fp;
    Value* lowest = m.sp + 1;
    // The cells from the top up to the last slot move as one block, header and operands included.
    // With 2 slots and n = 4, d is 2: slots 0 and 1 keep their distance from the base, and the two
    // cells freed at the upper end become slots 2 and 3.
    std::memmove(static_cast<void*>(lowest - d), lowest, sizeof(Value) * static_cast<std::size_t>(oldBase + slots + 1 - lowest));
    m.fp = oldBase - d;
    for (std::uint32_t k = slots; k < n; ++k) m.fp[k + 1] = Value::Undefined();
    m.sp -= d;
    m.limit -= d;
    // The passed count stays as it was and the widening is recorded apart, because Return needs
    // both to put the passed cells back where the caller left them.
    frame::SetInfo(m.fp, frame::Passed(m.fp), frame::Widening(m.fp) + d, frame::Locals(m.fp));
    // Saved tops and bases are plain addresses, so those of try frames opened in this frame have
    // to move along with it.
    for (TryFrame& t : m.engine.vm.tries) {
        if (t.frameBase == oldBase) {
            t.frameBase -= d;
            t.stackTop -= d;
        }
    }
}

// The pushed cells are the locals, found later at base - 4 - k, which fits only when the operand
// area is empty at this point. Raising the count and recomputing the limit puts them out of reach
// of pops; a second LOCALS appends after the first.
void Locals(Machine& m, std::int32_t n) {
    if (n < 0) Fault(m);
    if (std::int64_t{FreeCells(m)} < std::int64_t{n} + 10) StackOverflow(m);
    for (std::int32_t i = 0; i < n; ++i) *m.sp-- = Value::Undefined();
    frame::SetInfo(m.fp, frame::Passed(m.fp), frame::Widening(m.fp), frame::Locals(m.fp) + static_cast<std::uint32_t>(n));
    m.limit = frame::OperandLimit(m.fp);
}

Value& Local(Machine& m, std::int32_t k) {
    if (k < 0 || static_cast<std::uint32_t>(k) >= frame::Locals(m.fp)) Fault(m);
    return m.fp[-kFrameHeaderCells - k];
}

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
    Engine& e = m.engine;
    while (HasScriptTry(e) && e.vm.tries.back().frameBase == m.fp) e.vm.tries.pop_back();
    // Try frames left open by this function were dropped above; once it is gone, their saved top
    // would point into cells that other frames reuse.
    Value* caller = frame::Link(m.fp);
    if (caller == nullptr) {
        EndRun(m, result, collectAtEnd);
        return false;
    }
    const std::uint32_t d = frame::Widening(m.fp);
    const std::uint32_t passed = frame::Passed(m.fp);
    const std::uint32_t returnWord = frame::ReturnWord(m.fp);
    // Undoes the widening. With base 90, 2 slots passed and a widening of 2, cells 91 and 92 move
    // back up to 93 and 94, the result goes to 92 and the top becomes 91. The caller finds the
    // result on top of the cells it pushed for the call, and has to drop those itself.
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
    // Other kinds of value are left in place, so deleting a variable that holds a string changes
    // nothing in its cell.
    if (cell.tag != TAG_NATIVE) return;
    NativeHandle* handle = cell.as.native;
    cell = Value::Undefined();
    DestroyInstance(handle);
}

// Null, arrays and natives share one name with objects. Tags not listed, such as TAG_FRAME, give
// an empty string.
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
    // The string replaces the operand before the collection point, so that a collection started
    // there finds it on the stack.
    m.sp[1] = Value::String(NewStaticString(m.engine, name.data(), static_cast<std::uint32_t>(name.size())));
    CollectionPoint(m.engine, m.sp);
}

void PushGlobal(Machine& m, SymbolId id) {
    Value value = m.engine.globals.cells[id];
    // An undefined global keeps a payload of its own in the cell (its symbol node), which must not
    // travel with the value; a fresh undefined is pushed instead.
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
    // Grows by doubling: 4 places at the first WITH, 8 at the fifth nested one, 16 at the ninth.
    // The block may move, so the header cell is updated at once, and the count is written again
    // because a first block has no contents to keep.
    if (list == nullptr || list->count == list->capacity) {
        const std::uint32_t capacity = list == nullptr ? 4 : list->capacity * 2;
        const std::uint32_t count = list == nullptr ? 0 : list->count;
        list = static_cast<WithList*>(HeapRealloc(m.engine, list, sizeof(WithList) + sizeof(Value) * capacity));
        list->count = count;
        list->capacity = capacity;
        m.fp[-2].as.pointer = list;
    }
    // The object leaves the operand stack only here, after the growth that may fail.
    list->values()[list->count++] = *++m.sp;
}

// A positive n sinks the top to depth n, a negative one lifts the cell at depth -n to the top, so
// ROLL 3 and ROLL -3 undo each other. From the top down, c b a becomes b a c with 3, and a c b
// with -3. Values from -1 to 1 change nothing.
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
        m.engine.vm.budget = 1;
        SpendBudget(m);
    }
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Binary operators: the result replaces both operands.
template <class Op>
void Binary(Machine& m, Op op) {
    Need(m, 2);
    // The operands are handed over in place and popped after op returns, so they stay on the stack
    // while a conversion may run script code. The left one lies deeper, at sp[2], because it was
    // pushed first.
    Sync(m);
    const Value result = op(m.sp[2], m.sp[1]);
    m.sp[2] = result;
    ++m.sp;
}

// Tests the low 32 bits of the payload whatever the tag, with no conversion. The integer
// 4294967296 has none of those bits set and counts as false here, whereas JTRUTHY and JFALSY go
// through ToBoolean.
bool Jump(const Value& v) { return static_cast<std::uint32_t>(v.as.integer) != 0; }

// A script function begins with GETARG 1, ADD2, ENTER n: the count cell pushed, raised by two and
// dropped again by ENTER, which widens the frame only when fewer than n slots were passed. A call
// that passes n or more (and has checked its count cell and frame room) starts after them.
inline std::uint32_t PrologueSkip(const FunctionCode* code, std::uint32_t passed) {
    // The three instructions take 5 words, and word 4 is n. With n = 3 (`this`, the count, one
    // argument) a call with one argument passes 3 slots and starts at word 5; one without
    // arguments passes 2 and runs the prologue. At least 6 words are asked for so that word 5
    // exists.
    const std::uint32_t* w = code->words;
    const bool prologue = code->wordCount >= 6 && w[0] == OP_GETARG && w[1] == 1 && w[2] == OP_ADD2 && w[3] == OP_ENTER;
    return prologue && passed >= w[4] ? 5 : 0;
}

bool CompareOrder(std::uint8_t op, int order) {
    return op == OP_LT ? order < 0 : op == OP_LE ? order <= 0 : op == OP_GT ? order > 0 : order >= 0;
}

// The cell a source instruction of a fused run pushes, copied into `out`; false when its operand
// is out of range (the instruction itself then faults). Plain tests rather than a switch: a jump
// table here would be one more indirect jump.
inline bool ReadSource(std::uint8_t op, const std::uint32_t* operand, const Value* fp, const Engine& e, Value& out) {
    if (op == OP_GETLOCAL) {
        const std::int32_t k = Signed(*operand);
        // The unsigned cast turns a negative index into a huge one, so a single comparison covers
        // both ends.
        if (static_cast<std::uint32_t>(k) >= frame::Locals(fp)) return false;
        out = fp[-kFrameHeaderCells - k];
        return true;
    }
    if (op == OP_GETARG) {
        const std::int32_t k = Signed(*operand);
        if (static_cast<std::uint32_t>(k) >= frame::Slots(fp)) return false;
        out = fp[k + 1];
        return true;
    }
    if (op == OP_PUSHCONST) out = e.constants[*operand];
    else if (op == OP_PUSHINT) out = Value::Integer(Signed(*operand));
    else out = Value::Integer(OP_PUSH0 - op);  // PUSH0 to PUSH3 count down from 0x5d
    return true;
}

// The two operands of a fused run whose first word is `word`, with pc at the first source's
// operand; false when the first instruction must run on its own. `op` is the operator's word.
inline bool ReadFused(std::uint32_t word, const std::uint32_t* pc, const Value* fp, const Engine& e, Value& x,
                      Value& y, const std::uint32_t*& op) {
    // The first source has its operand at pc[0], so the second one's opcode is at pc[1]. GETLOCAL
    // 0, PUSH1, ADD puts the operator at pc + 2; GETLOCAL 0, GETLOCAL 1, ADD puts it at pc + 3,
    // since GETLOCAL brings an operand word.
    const std::uint8_t secondOp = OwnOpcode(pc[1]);
    const bool secondHasOperand = !(secondOp >= OP_PUSH3 && secondOp <= OP_PUSH0);
    op = pc + (secondHasOperand ? 3 : 2);
    return ReadSource(static_cast<std::uint8_t>(word >> 8), pc, fp, e, x) && ReadSource(secondOp, pc + 2, fp, e, y);
}

// The dispatch: each instruction ends in a jump of its own through a table of labels (GCC and
// Clang, which build every tree), which the processor predicts far better than the one jump of a
// switch. LX_CASE opens an instruction, LX_NEXT goes on to the next one.
#if !defined(__GNUC__)
#error "the interpreter dispatches through label addresses (GCC or Clang)"
#endif
#define LX_CASE(op) op_##op
#define LX_DEFAULT op_default
// The low byte picks the label. In a fused word the next byte keeps the plain opcode, which is why
// a fused handler can fall back through kDispatch[word >> 8] with pc untouched. `word` still has
// the fused low byte then, so an instruction that can begin a fused run must not read its opcode
// from `word`.
#define LX_NEXT                                          \
    do {                                                 \
        word = *pc++;                                    \
        goto *kDispatch[static_cast<std::uint8_t>(word)]; \
    } while (0)

// Runs until END or the outermost RET. The hot instructions keep the top, the position, the frame
// and the operand limit in locals; every other instruction, and every path that can raise, first
// writes them back to m (SAVE) and reads them again after (LOAD), so that m is current whenever
// a runtime error can be caught at a script try frame.
void Execute(Machine& m, bool collectAtEnd) {
    Engine& e = m.engine;
    Value* sp = m.sp;
    const std::uint32_t* pc = m.pc;
    Value* fp = m.fp;
    Value* limit = m.limit;
    std::uint32_t word = 0;
// Stores just the top and position: where this function changes the frame or limit itself, it
// writes m.fp and m.limit on the spot. LOAD has to read all four, since a helper may enter, leave
// or widen a frame, or catch into another one.
#define SAVE() (m.sp = sp, m.pc = pc)
#define LOAD() (sp = m.sp, pc = m.pc, fp = m.fp, limit = m.limit)
// limit - sp is the number of operands the current frame holds, as the stack grows down and sp is
// the next free cell. A pop past that would reach the locals or the frame header.
#define NEED(k)                     \
    if (limit - sp < (k)) {         \
        SAVE();                     \
        Fault(m);                   \
    }
// The argument is evaluated in the same expression that moves sp, so it must not be written in
// terms of sp; DUP copies the top first for that reason.
#define PUSH(v)                           \
    do {                                  \
        if (sp - e.stackCells < 1) {      \
            SAVE();                       \
            StackOverflow(m);             \
        }                                 \
        CopyCell(*sp--, (v));             \
    } while (0)
// A local or frame slot operand, checked against the frame's counts.
#define LOCAL_AT(k) (((k) < 0 || static_cast<std::uint32_t>(k) >= frame::Locals(fp)) ? (SAVE(), Fault(m), fp[0]) : fp[-kFrameHeaderCells - (k)])
// The comma operator runs Fault for a bad index; fp[0] is there to give both branches the type of
// a cell.
#define SLOT_AT(k) (((k) < 0 || static_cast<std::uint32_t>(k) >= frame::Slots(fp)) ? (SAVE(), Fault(m), fp[0]) : fp[(k) + 1])
// A call whose count cell is a well-formed integer, with room for the callee's frame header.
#define CanEnterInline()                                                                        \
    (limit - sp >= 2 && sp[2].tag == TAG_INTEGER && sp[2].as.integer >= 0 &&                     \
     sp[2].as.integer <= (limit - sp) - 2 && sp - e.stackCells + 1 >= 10)
// Enters a script function the way EnterScript does, its `this` already in the top cell.
#define ENTER_INLINE(callee)                                                                         \
    do {                                                                                             \
        frame::Push(sp, fp, static_cast<std::uint32_t>(sp[2].as.integer) + 2, (callee),               \
                    static_cast<std::uint32_t>(pc - m.code->words));                                 \
        fp = sp;                                                                                     \
        sp = fp - kFrameHeaderCells;                                                                 \
        limit = sp;                                                                                  \
        m.fp = fp;                                                                                   \
        m.limit = limit;                                                                             \
        m.code = (callee);                                                                           \
        pc = m.code->words + PrologueSkip(m.code, frame::Passed(fp));                                \
    } while (0)
// Runs a statement with m current, then reads the registers back.
#define COLD(statement) \
    do {                \
        SAVE();         \
        statement;      \
        LOAD();         \
    } while (0)

    // The table below is positional, so a renumbered opcode would reach the wrong label without an
    // error; the asserts pin both ends of the two ranges.
    static_assert(kFirstOpcode == 0x21 && kLastOpcode == 0x70, "the dispatch table lists opcodes 0x21 to 0x70");
// LX_Dn stands for n entries of the default label. The fillers add up to 33 at the start, 15
// between the plain and the fused opcodes and 117 at the end; with 80 plain and 11 fused entries
// that makes 256, one for each value of a byte.
#define LX_D1 &&op_default
#define LX_D2 LX_D1, LX_D1
#define LX_D4 LX_D2, LX_D2
#define LX_D8 LX_D4, LX_D4
#define LX_D16 LX_D8, LX_D8
#define LX_D32 LX_D16, LX_D16
#define LX_D64 LX_D32, LX_D32
#define LX_D128 LX_D64, LX_D64
    static const void* const kDispatch[256] = {
        LX_D32, LX_D1,  // 0x00 to 0x20
        &&op_OP_CALLNAME, &&op_OP_LOADVAR, &&op_OP_ADD2, &&op_OP_INC, &&op_OP_JT, &&op_OP_JF,
        &&op_OP_THROW, &&op_OP_ENDTRY, &&op_OP_TRY, &&op_OP_ENDWITH, &&op_OP_WITH, &&op_OP_GETSLOT,
        &&op_OP_ENTER, &&op_OP_LOCALS, &&op_OP_DELELEM, &&op_OP_DELPROP, &&op_OP_NEW, &&op_OP_TYPEOF,
        &&op_OP_RET, &&op_OP_CALL, &&op_OP_JMP, &&op_OP_CALLMETHOD, &&op_OP_JTRUTHY, &&op_OP_JFALSY,
        &&op_OP_USHR, &&op_OP_SHR, &&op_OP_SHL, &&op_OP_XOR, &&op_OP_OR, &&op_OP_NOT,
        &&op_OP_AND, &&op_OP_NEG, &&op_OP_MOD, &&op_OP_DIV, &&op_OP_MUL, &&op_OP_ADD,
        &&op_OP_SUB, &&op_OP_SNE, &&op_OP_SEQ, &&op_OP_GE, &&op_OP_LE, &&op_OP_GT,
        &&op_OP_LT, &&op_OP_NE, &&op_OP_EQ, &&op_OP_ENUM, &&op_OP_SETELEM, &&op_OP_GETELEM,
        &&op_OP_SETPROP, &&op_OP_GETPROP, &&op_OP_SETLOCAL, &&op_OP_GETLOCAL, &&op_OP_SETARG, &&op_OP_GETARG,
        &&op_OP_SETGLOBAL, &&op_OP_GETGLOBAL, &&op_OP_PUSHINT, &&op_OP_PUSH3, &&op_OP_PUSH2, &&op_OP_PUSH1,
        &&op_OP_PUSH0, &&op_OP_PUSHUNDEF, &&op_OP_PUSHFALSE, &&op_OP_PUSHTRUE, &&op_OP_PUSHNULL, &&op_OP_PUSHCONST,
        &&op_OP_ROLL, &&op_OP_SWAP, &&op_OP_SINK, &&op_OP_DROP, &&op_OP_POP, &&op_OP_DUP,
        &&op_OP_NOP, &&op_OP_END, &&op_OP_HALT, &&op_OP_SETVAR, &&op_OP_DELVAR, &&op_OP_DELGLOBAL,
        &&op_OP_DELLOCAL, &&op_OP_DELARG,
        LX_D8, LX_D4, LX_D2, LX_D1,  // 0x71 to 0x7F
        &&op_OPX_ARITH_PUSH, &&op_OPX_ARITH_STORE, &&op_OPX_COMPARE_JUMP, &&op_OPX_LOCAL_GETPROP,
        &&op_OPX_LOCAL_SETPROP, &&op_OPX_CALL_GLOBAL, &&op_OPX_LOCALS_ARITH_STORE, &&op_OPX_LOCAL_STEP_STORE,
        &&op_OPX_LOCAL_CONST_JUMP, &&op_OPX_LOCALS_COMPARE_JUMP, &&op_OPX_LOCALS_GETELEM,
        LX_D64, LX_D32, LX_D16, LX_D4, LX_D1,  // 0x8B to 0xFF
    };
    static_assert(OPX_ARITH_PUSH == 0x80 && OPX_LOCALS_GETELEM == 0x8a, "the dispatch table lists 0x80 to 0x8a");
    LX_NEXT;
        LX_CASE(OP_PUSH0): PUSH(Value::Integer(0)); LX_NEXT;
        LX_CASE(OP_PUSH1): PUSH(Value::Integer(1)); LX_NEXT;
        LX_CASE(OP_PUSH2): PUSH(Value::Integer(2)); LX_NEXT;
        LX_CASE(OP_PUSH3): PUSH(Value::Integer(3)); LX_NEXT;
        LX_CASE(OP_PUSHINT): {
            const std::int32_t n = Signed(*pc++);
            PUSH(Value::Integer(n));
            LX_NEXT;
        }
        LX_CASE(OP_PUSHUNDEF): PUSH(Value::Undefined()); LX_NEXT;
        LX_CASE(OP_PUSHFALSE): PUSH(Value::Boolean(false)); LX_NEXT;
        LX_CASE(OP_PUSHTRUE): PUSH(Value::Boolean(true)); LX_NEXT;
        LX_CASE(OP_PUSHNULL): PUSH(Value::Null()); LX_NEXT;
        LX_CASE(OP_PUSHCONST): {
            const std::uint32_t k = *pc++;
            PUSH(e.constants[k]);
            LX_NEXT;
        }
        LX_CASE(OP_NOP): LX_NEXT;

        LX_CASE(OP_GETLOCAL): {
            const std::int32_t k = Signed(*pc++);
            const Value& local = LOCAL_AT(k);
            PUSH(local);
            LX_NEXT;
        }
        LX_CASE(OP_SETLOCAL): {
            const std::int32_t k = Signed(*pc++);
            Value& local = LOCAL_AT(k);
            NEED(1);
            CopyCell(local, *++sp);
            LX_NEXT;
        }
        LX_CASE(OP_GETARG): {
            const std::int32_t k = Signed(*pc++);
            const Value& slot = SLOT_AT(k);
            PUSH(slot);
            LX_NEXT;
        }
        LX_CASE(OP_SETARG): {
            const std::int32_t k = Signed(*pc++);
            Value& slot = SLOT_AT(k);
            NEED(1);
            CopyCell(slot, *++sp);
            LX_NEXT;
        }
        LX_CASE(OP_GETSLOT): {
            NEED(1);
            Value& top = sp[1];
            // The index comes from the stack rather than the code, so a wrong one is data, not bad
            // bytecode: it yields undefined where GETARG would fault. Index 2 gives the first
            // argument, after `this` and the count.
            const bool inRange = top.tag == TAG_INTEGER && top.as.integer >= 0 &&
                                 static_cast<std::uint64_t>(top.as.integer) < frame::Slots(fp);
            top = inRange ? fp[top.as.integer + 1] : Value::Undefined();
            LX_NEXT;
        }
        LX_CASE(OP_GETGLOBAL): {
            const auto id = static_cast<SymbolId>(*pc++);
            const Value& cell = e.globals.cells[id];
            if (cell.tag != TAG_UNDEFINED) PUSH(cell);
            else COLD(PushGlobal(m, id));
            LX_NEXT;
        }
        LX_CASE(OP_SETGLOBAL): {
            const auto id = static_cast<SymbolId>(*pc++);
            NEED(1);
            CopyCell(e.globals.cells[id], *++sp);
            LX_NEXT;
        }
        LX_CASE(OP_LOADVAR): {
            SAVE();
            // Read through m.pc, not pc: LOAD overwrites pc with m.pc, and an advance of the local
            // alone would be lost. The same holds for the COLD calls that take an operand.
            const auto id = static_cast<SymbolId>(*m.pc++);
            Sync(m);
            Value v;
            // The with-objects of this frame are searched before the global, so an object's
            // property hides a global of the same name.
            if (LoadFromWith(e, frame::With(m.fp), id, v, m.sp)) Push(m, v);
            else PushGlobal(m, id);
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_SETVAR): {
            SAVE();
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            Sync(m);
            // A name no with-object takes is stored as a global. The value stays on the stack
            // during the search and is popped afterwards.
            if (!StoreIntoWith(e, frame::With(m.fp), id, m.sp[1], m.sp)) e.globals.cells[id] = m.sp[1];
            ++m.sp;
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_DELVAR): {
            SAVE();
            const auto id = static_cast<SymbolId>(*m.pc++);
            // This delete, like those of globals, locals and slots, overwrites an existing top
            // cell with its undefined result rather than pushing one, which is why it needs an
            // operand it does not look at.
            Need(m, 1);
            DeleteFromWith(e, frame::With(m.fp), id);
            m.sp[1] = Value::Undefined();
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_DELGLOBAL): {
            SAVE();
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            DeleteNativeIn(e.globals.cells[id]);
            m.sp[1] = Value::Undefined();
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_DELLOCAL): {
            SAVE();
            Value& local = Local(m, Signed(*m.pc++));
            Need(m, 1);
            DeleteNativeIn(local);
            m.sp[1] = Value::Undefined();
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_DELARG): {
            SAVE();
            Value& slot = Slot(m, Signed(*m.pc++));
            Need(m, 1);
            DeleteNativeIn(slot);
            m.sp[1] = Value::Undefined();
            LOAD();
            LX_NEXT;
        }

        LX_CASE(OP_ADD2):
        LX_CASE(OP_INC): {
            const std::int64_t n = static_cast<std::uint8_t>(word) == OP_ADD2 ? 2 : 1;
            if (limit - sp >= 1 && sp[1].tag == TAG_INTEGER) {
                sp[1].as.integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(sp[1].as.integer) + n);
                LX_NEXT;
            }
            COLD(AddToPayload(m, n));
            LX_NEXT;
        }
        LX_CASE(OP_ADD):
            NEED(2);
            // Adding into sp[2] keeps the rest of the left cell, its reserved word included; the
            // fused forms copy that word to match.
            if (sp[2].tag == TAG_INTEGER && sp[1].tag == TAG_INTEGER) {
                sp[2].as.integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(sp[2].as.integer) +
                                                             static_cast<std::uint64_t>(sp[1].as.integer));
                ++sp;
                LX_NEXT;
            }
            SAVE();
            Binary(m, [&](const Value& a, const Value& b) { return Add(e, a, b); });
            // ADD may have built a string. The result is on the stack by now, so the collection
            // sees it.
            CollectionPoint(e, m.sp);
            LOAD();
            LX_NEXT;
        LX_CASE(OP_SUB):
            NEED(2);
            if (sp[2].tag == TAG_INTEGER && sp[1].tag == TAG_INTEGER) {
                sp[2].as.integer = static_cast<std::int64_t>(static_cast<std::uint64_t>(sp[2].as.integer) -
                                                             static_cast<std::uint64_t>(sp[1].as.integer));
                ++sp;
                LX_NEXT;
            }
            COLD(Binary(m, [&](const Value& a, const Value& b) { return Arithmetic(e, OP_SUB, a, b); }));
            LX_NEXT;
        LX_CASE(OP_MUL):
        LX_CASE(OP_DIV):
        LX_CASE(OP_MOD): {
            const auto op = static_cast<Opcode>(word & 0xFF);
            COLD(Binary(m, [&](const Value& a, const Value& b) { return Arithmetic(e, op, a, b); }));
            LX_NEXT;
        }
        LX_CASE(OP_AND):
        LX_CASE(OP_OR):
        LX_CASE(OP_XOR): {
            const auto op = static_cast<Opcode>(word & 0xFF);
            COLD(Binary(m, [&](const Value& a, const Value& b) { return Bitwise(e, op, a, b); }));
            LX_NEXT;
        }
        LX_CASE(OP_SHL):
        LX_CASE(OP_SHR):
        LX_CASE(OP_USHR): {
            const auto op = static_cast<Opcode>(word & 0xFF);
            COLD(Binary(m, [&](const Value& a, const Value& b) { return Shift(e, op, a, b); }));
            LX_NEXT;
        }
        LX_CASE(OP_NEG):
            SAVE();
            Need(m, 1);
            Sync(m);
            m.sp[1] = Negate(e, m.sp[1]);
            LOAD();
            LX_NEXT;
        LX_CASE(OP_NOT):
            NEED(1);
            sp[1] = Value::Boolean(!ToBoolean(sp[1]));
            LX_NEXT;
        LX_CASE(OP_SEQ):
        LX_CASE(OP_SNE): {
            NEED(2);
            const bool equal = StrictEquals(sp[2], sp[1]);
            // For SNE the right side is false, so comparing the two booleans inverts the answer.
            sp[2] = Value::Boolean(equal == ((word & 0xFF) == OP_SEQ));
            ++sp;
            LX_NEXT;
        }
        LX_CASE(OP_EQ):
        LX_CASE(OP_NE): {
            const bool wantEqual = (word & 0xFF) == OP_EQ;
            COLD(Binary(m, [&](const Value& a, const Value& b) { return Value::Boolean(LooseEquals(e, a, b) == wantEqual); }));
            LX_NEXT;
        }
        LX_CASE(OP_LT):
        LX_CASE(OP_LE):
        LX_CASE(OP_GT):
        LX_CASE(OP_GE): {
            const auto op = static_cast<Opcode>(word & 0xFF);
            NEED(2);
            const Value& left = sp[2];
            const Value& right = sp[1];
            if (left.tag == TAG_INTEGER && right.tag == TAG_INTEGER) {
                const std::int64_t a = left.as.integer, b = right.as.integer;
                const bool r = op == OP_LT ? a < b : op == OP_LE ? a <= b : op == OP_GT ? a > b : a >= b;
                sp[2] = Value::Boolean(r);
                ++sp;
                LX_NEXT;
            }
            if ((left.tag == TAG_INTEGER || left.tag == TAG_DOUBLE) && (right.tag == TAG_INTEGER || right.tag == TAG_DOUBLE)) {
                // Mixed numbers compare as doubles, as Relational does.
                const double a = left.tag == TAG_INTEGER ? static_cast<double>(left.as.integer) : left.as.real;
                const double b = right.tag == TAG_INTEGER ? static_cast<double>(right.as.integer) : right.as.real;
                // Large integers lose their low bits in the conversion: 9007199254740993 compares
                // equal to the double 9007199254740992. A double here is not NaN, which has a tag
                // of its own, so three orders are enough.
                const int order = a < b ? -1 : (a > b ? 1 : 0);
                const bool r = op == OP_LT ? order < 0 : op == OP_LE ? order <= 0 : op == OP_GT ? order > 0 : order >= 0;
                sp[2] = Value::Boolean(r);
                ++sp;
                LX_NEXT;
            }
            COLD(Binary(m, [&](const Value& a, const Value& b) { return Relational(e, op, a, b); }));
            LX_NEXT;
        }
        LX_CASE(OP_TYPEOF): COLD(TypeOf(m)); LX_NEXT;

        LX_CASE(OP_JMP): {
            const std::int32_t d = Signed(*pc++);
            // A backward jump closes a loop, so spending here bounds loops, while forward jumps
            // are free. The displacement counts from the word after the operand.
            if (d < 0 && e.vm.budget != 0) COLD(SpendBudget(m));
            pc += d;
            LX_NEXT;
        }
        LX_CASE(OP_JT):
        LX_CASE(OP_JF):
        LX_CASE(OP_JTRUTHY):
        LX_CASE(OP_JFALSY): {
            const std::int32_t d = Signed(*pc++);
            NEED(1);
            const Value& v = *++sp;  // read in place: the cell stays intact below the top
            const std::uint8_t op = static_cast<std::uint8_t>(word);
            bool taken;
            if (op == OP_JT) taken = Jump(v);
            else if (op == OP_JF) taken = !Jump(v);
            else if (op == OP_JTRUTHY) taken = ToBoolean(v);
            else taken = !ToBoolean(v);
            if (taken) {
                if (d < 0 && e.vm.budget != 0) COLD(SpendBudget(m));
                pc += d;
            }
            LX_NEXT;
        }

        LX_CASE(OP_GETPROP): {
            // An own property of a plain object without a name index: the slots are scanned here.
            if (limit - sp >= 1 && sp[1].tag == TAG_OBJECT && sp[1].as.object->nameIndex == nullptr) {
                const ScriptObject* object = sp[1].as.object;
                // The symbol is peeked at and pc moves only on a match, so the slow path below can
                // read the same word again.
                const auto id = static_cast<SymbolId>(*pc);
                for (std::uint32_t k = 0; k < object->slotCount; ++k) {
                    if (object->slots[k].id != id) continue;
                    ++pc;
                    e.stackTop = sp;
                    e.codePosition = pc;
                    sp[1] = object->slots[k].value;
                    LX_NEXT;
                }
            }
            SAVE();
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            Sync(m);
            Value v;
            if (!GetProperty(e, m.sp[1], id, v)) {
                WarnWithName(e, "Warning: using undefined property \"%s\"", SymbolName(e, id));
            }
            m.sp[1] = v;
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_SETPROP): {
            // An existing own property of a plain object without a name index is overwritten here.
            if (limit - sp >= 2 && sp[1].tag == TAG_OBJECT && sp[1].as.object->nameIndex == nullptr) {
                ScriptObject* object = sp[1].as.object;
                const auto id = static_cast<SymbolId>(*pc);
                for (std::uint32_t k = 0; k < object->slotCount; ++k) {
                    if (object->slots[k].id != id) continue;
                    ++pc;
                    e.stackTop = sp;
                    e.codePosition = pc;
                    object->slots[k].value = sp[2];
                    sp += 2;
                    // The condition of CollectionPoint is repeated here to spare the usual case
                    // the SAVE and LOAD. The two cells are popped first, so the value is now held
                    // by the object instead of the stack.
                    if (e.heap.stress || e.heap.sinceCollection >= e.heap.threshold) COLD(CollectionPoint(e, m.sp));
                    LX_NEXT;
                }
            }
            SAVE();
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 2);
            Sync(m);
            // The object is on top and the value beneath it; both stay on the stack until the
            // property is set, because setting may allocate.
            SetProperty(e, m.sp[1], id, m.sp[2]);
            m.sp += 2;
            CollectionPoint(e, m.sp);
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_DELPROP): {
            SAVE();
            const auto id = static_cast<SymbolId>(*m.pc++);
            Need(m, 1);
            if (m.sp[1].tag == TAG_OBJECT) ObjectDelete(e, m.sp[1].as.object, id);
            m.sp[1] = Value::Undefined();
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_GETELEM): {
            // An array read with an integer index (its low 32 bits, as GetElement takes them).
            if (limit - sp >= 2 && sp[2].tag == TAG_ARRAY && sp[1].tag == TAG_INTEGER) {
                e.stackTop = sp;
                e.codePosition = pc;
                Value element;
                // Index -1 becomes 4294967295, and 4294967296 becomes 0. The element goes through
                // a local first, because sp[2] still holds the array being read.
                ArrayGet(sp[2].as.array, static_cast<std::uint32_t>(sp[1].as.integer), element);
                sp[2] = element;
                ++sp;
                LX_NEXT;
            }
            SAVE();
            Need(m, 2);
            Sync(m);
            const Value v = GetElement(e, m.sp[2], m.sp[1]);
            m.sp[2] = v;
            ++m.sp;
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_SETELEM):
            SAVE();
            Need(m, 3);
            Sync(m);
            // From the top down the cells are key, object and value.
            SetElement(e, m.sp[2], m.sp[1], m.sp[3]);
            m.sp += 3;
            CollectionPoint(e, m.sp);
            LOAD();
            LX_NEXT;
        LX_CASE(OP_DELELEM):
            SAVE();
            Need(m, 2);
            DeleteElement(e, m.sp[2], m.sp[1]);
            m.sp[2] = Value::Undefined();
            ++m.sp;
            LOAD();
            LX_NEXT;
        LX_CASE(OP_ENUM):
            SAVE();
            Need(m, 2);
            // The two cells are rewritten in place, object and position giving way to the element
            // or name and the found flag, so a loop has to keep copies of its own.
            EnumerateStep(e, m.sp[2], m.sp[1]);
            LOAD();
            LX_NEXT;

        LX_CASE(OP_ROLL): COLD(Roll(m, Signed(*m.pc++))); LX_NEXT;
        LX_CASE(OP_SWAP): {
            NEED(2);
            const Value top = sp[1];
            sp[1] = sp[2];
            sp[2] = top;
            LX_NEXT;
        }
        LX_CASE(OP_SINK): {
            const std::int32_t n = Signed(*pc++);
            // A negative count would move sp down over unwritten cells, so it faults.
            if (n < 0) {
                SAVE();
                Fault(m);
            }
            NEED(n + 1);
            // Copies the top over the cell n places deeper and drops the n above it: with n = 2, r
            // b a from the top down becomes r alone. A call's result can take the place of the
            // cells passed this way.
            CopyCell(sp[n + 1], sp[1]);
            sp += n;
            LX_NEXT;
        }
        LX_CASE(OP_DROP): {
            const std::int32_t n = Signed(*pc++);
            if (n < 0) {
                SAVE();
                Fault(m);
            }
            NEED(n);
            sp += n;
            LX_NEXT;
        }
        LX_CASE(OP_POP): NEED(1); ++sp; LX_NEXT;
        LX_CASE(OP_DUP): {
            NEED(1);
            const Value top = sp[1];
            PUSH(top);
            LX_NEXT;
        }

        LX_CASE(OP_ENTER): {
            const std::uint32_t n = *pc++;
            NEED(1);
            if (frame::Slots(fp) >= n) {  // enough slots passed: only the count is dropped
                ++sp;
                LX_NEXT;
            }
            COLD(Enter(m, n));
            LX_NEXT;
        }
        LX_CASE(OP_LOCALS): COLD(Locals(m, Signed(*m.pc++))); LX_NEXT;
        LX_CASE(OP_CALL): {
            // A script function with a well-formed count is entered here; CallInstruction does
            // everything else, the faults included.
            if (CanEnterInline() && sp[1].tag == TAG_FUNCTION) {
                // The code pointer is read before the cell is overwritten, since the callee's cell
                // becomes its `this`, null for a plain call. From then on the frame header keeps
                // the code alive, as the function value may have no other holder.
                FunctionCode* callee = sp[1].as.function->code;
                sp[1] = Value::Null();
                ENTER_INLINE(callee);
                LX_NEXT;
            }
            COLD(CallInstruction(m));
            LX_NEXT;
        }
        LX_CASE(OP_CALLNAME): COLD(CallNameInstruction(m, static_cast<SymbolId>(*m.pc++))); LX_NEXT;
        LX_CASE(OP_CALLMETHOD): {
            // A script function in an own slot of a plain object without a name index is entered
            // here, with the object as `this`; CallMethodInstruction does everything else.
            if (CanEnterInline() && sp[1].tag == TAG_OBJECT && sp[1].as.object->nameIndex == nullptr) {
                const ScriptObject* object = sp[1].as.object;
                const auto id = static_cast<SymbolId>(*pc);
                std::uint32_t k = 0;
                while (k < object->slotCount && object->slots[k].id != id) ++k;
                // A slot that holds anything but a script function falls through too, with pc
                // still at the operand.
                if (k < object->slotCount && object->slots[k].value.tag == TAG_FUNCTION) {
                    FunctionCode* callee = object->slots[k].value.as.function->code;
                    // Stepping over the operand first makes the return word point at the next
                    // instruction.
                    ++pc;
                    ENTER_INLINE(callee);
                    LX_NEXT;
                }
            }
            COLD(CallMethodInstruction(m, static_cast<SymbolId>(*m.pc++)));
            LX_NEXT;
        }
        LX_CASE(OP_NEW): COLD(NewInstruction(m)); LX_NEXT;
        LX_CASE(OP_RET): {
            // A return to a script caller with no script try frame to close; Return does the rest.
            Value* caller = frame::Link(fp);
            // The test looks at the whole run, not just this frame: one open try frame anywhere in
            // it sends returns through Return, which finds out which ones belong to the ending
            // function.
            if (limit - sp >= 1 && caller != nullptr && !HasScriptTry(e)) {
                const Value result = sp[1];
                const std::uint32_t d = frame::Widening(fp);
                const std::uint32_t passed = frame::Passed(fp);
                const std::uint32_t returnWord = frame::ReturnWord(fp);
                if (d != 0) std::memmove(static_cast<void*>(fp + 1 + d), fp + 1, sizeof(Value) * passed);
                Value* base = fp + d;
                *base = result;
                sp = base - 1;
                fp = caller;
                m.code = frame::Code(caller);
                pc = m.code->words + returnWord;
                limit = frame::OperandLimit(caller);
                m.fp = fp;
                m.limit = limit;
                LX_NEXT;
            }
        }
            // Also reached with an empty operand area, where Return faults, and in the outermost
            // frame, where it ends the run and answers false.
            SAVE();
            if (!Return(m, collectAtEnd)) return;
            LOAD();
            LX_NEXT;
        LX_CASE(OP_END):
            SAVE();
            // END finishes the whole run even inside a called function; without an operand the
            // result is undefined.
            EndRun(m, Operands(m) > 0 ? m.sp[1] : Value::Undefined(), collectAtEnd);
            return;
        LX_CASE(OP_HALT): COLD(Halt(m)); LX_NEXT;

        LX_CASE(OP_WITH): COLD(With(m)); LX_NEXT;
        LX_CASE(OP_ENDWITH): {
            const std::int32_t n = Signed(*pc++);
            WithList* list = frame::With(fp);
            // A count that is negative or too large is ignored. The block is kept for the next
            // WITH, whose value overwrites the freed place.
            if (list != nullptr && n >= 0 && list->count >= static_cast<std::uint32_t>(n)) list->count -= n;
            LX_NEXT;
        }
        LX_CASE(OP_TRY): {
            SAVE();
            const std::int32_t d = Signed(*m.pc++);
            Try(m, d);
            LOAD();
            LX_NEXT;
        }
        LX_CASE(OP_ENDTRY): COLD(EndTry(m, Signed(*m.pc++))); LX_NEXT;
        LX_CASE(OP_THROW): COLD(Throw(m)); LX_NEXT;

        // Fused runs (engine/module/instruction_fusion.h): pc is at the first source's operand.
        // When a fast condition fails, the first instruction runs on its own.
        LX_CASE(OPX_ARITH_PUSH):
        LX_CASE(OPX_ARITH_STORE):
        LX_CASE(OPX_COMPARE_JUMP): {
            Value x, y;
            const std::uint32_t* opWord;
            // Two free cells are asked for though fewer are used, because the plain sources would
            // push two; when they are missing, the plain path raises the overflow at the
            // instruction that causes it.
            if (!ReadFused(word, pc, fp, e, x, y, opWord) || sp - e.stackCells < 2) {
                goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
            }
            const std::uint8_t fused = static_cast<std::uint8_t>(word);
            if (fused == OPX_COMPARE_JUMP) {
                const std::uint32_t* jump = opWord + 1;  // JT or JF, then its displacement
                // Under a budget the plain JT or JF has to run, since it is the one that spends on
                // backward jumps.
                if (e.vm.budget != 0) goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
                bool r;
                if (x.tag == TAG_INTEGER && y.tag == TAG_INTEGER) {
                    r = CompareOrder(OwnOpcode(*opWord), x.as.integer < y.as.integer ? -1 : (x.as.integer > y.as.integer ? 1 : 0));
                } else if ((x.tag == TAG_INTEGER || x.tag == TAG_DOUBLE) && (y.tag == TAG_INTEGER || y.tag == TAG_DOUBLE)) {
                    const double a = x.tag == TAG_INTEGER ? static_cast<double>(x.as.integer) : x.as.real;
                    const double b = y.tag == TAG_INTEGER ? static_cast<double>(y.as.integer) : y.as.real;
                    r = CompareOrder(OwnOpcode(*opWord), a < b ? -1 : (a > b ? 1 : 0));
                } else {
                    goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
                }
                // No boolean is pushed; the answer decides the jump directly. For 3 < 10, JT jumps
                // and JF goes on after its displacement word.
                const bool taken = OwnOpcode(jump[0]) == OP_JT ? r : !r;
                pc = jump + 2;
                if (taken) pc += Signed(jump[1]);
                LX_NEXT;
            }
            if (x.tag != TAG_INTEGER || y.tag != TAG_INTEGER) goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
            const auto a = static_cast<std::uint64_t>(x.as.integer), b = static_cast<std::uint64_t>(y.as.integer);
            Value result;
            result.tag = TAG_INTEGER;
            const std::uint8_t op = OwnOpcode(*opWord);
            // ADD and SUB rewrite the payload of the first operand's copy; the bitwise operators
            // make a new integer.
            result.reserved = op == OP_ADD || op == OP_SUB ? x.reserved : 0;
            result.as.integer = static_cast<std::int64_t>(op == OP_ADD   ? a + b
                                                          : op == OP_SUB ? a - b
                                                          : op == OP_AND ? a & b
                                                          : op == OP_OR  ? a | b
                                                                         : a ^ b);
            if (fused == OPX_ARITH_PUSH) {
                CopyCell(*sp--, result);
                pc = opWord + 1;
                LX_NEXT;
            }
            const std::uint32_t* store = opWord + 1;  // SETLOCAL or SETARG, then its operand
            const std::int32_t k = Signed(store[1]);
            Value* target;
            if (OwnOpcode(store[0]) == OP_SETLOCAL) {
                // The target is checked before it is written, and a bad one runs the sequence
                // plainly so that the store itself faults.
                if (static_cast<std::uint32_t>(k) >= frame::Locals(fp)) goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
                target = &fp[-kFrameHeaderCells - k];
            } else {
                if (static_cast<std::uint32_t>(k) >= frame::Slots(fp)) goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
                target = &fp[k + 1];
            }
            CopyCell(*target, result);
            pc = store + 2;
            LX_NEXT;
        }

        // The fixed-place runs; pc is at the first GETLOCAL's operand. Words after it: the
        // second source (one or two), the operator, then SETLOCAL and its operand or the jump and
        // its displacement. A failed condition runs the GETLOCAL on its own.
        LX_CASE(OPX_LOCALS_ARITH_STORE):
        LX_CASE(OPX_LOCAL_STEP_STORE): {
            // A step run has one word less, as PUSHk carries no operand. Its words from pc are a,
            // PUSHk, operator, SETLOCAL, c; the other form is a, GETLOCAL, b, operator, SETLOCAL,
            // c. In both, c is two words after the operator and the next instruction three.
            const bool step = static_cast<std::uint8_t>(word) == OPX_LOCAL_STEP_STORE;
            const std::uint32_t locals = frame::Locals(fp);
            const auto a = static_cast<std::uint32_t>(pc[0]);
            const std::uint32_t* op = step ? pc + 2 : pc + 3;
            const auto c = static_cast<std::uint32_t>(op[2]);
            if (a < locals && c < locals && sp - e.stackCells >= 2 &&
                fp[-kFrameHeaderCells - static_cast<std::int32_t>(a)].tag == TAG_INTEGER) {
                const Value& x = fp[-kFrameHeaderCells - static_cast<std::int32_t>(a)];
                std::int64_t yv;
                bool integers = true;
                if (step) {
                    // PUSH0 is the highest of the four opcodes, so the difference is the number
                    // pushed: 0x5d - 0x5c is 1 for PUSH1.
                    yv = OP_PUSH0 - OwnOpcode(pc[1]);
                } else {
                    const auto b = static_cast<std::uint32_t>(pc[2]);
                    const Value& y = fp[-kFrameHeaderCells - static_cast<std::int32_t>(b)];
                    integers = b < locals && y.tag == TAG_INTEGER;
                    yv = y.as.integer;
                }
                if (integers) {
                    // Both numbers are read before the store, because the target can be one of the
                    // operands: with local 3 at 41, GETLOCAL 3, PUSH1, ADD, SETLOCAL 3 writes 42
                    // over the cell x refers to.
                    const auto xa = static_cast<std::uint64_t>(x.as.integer), ya = static_cast<std::uint64_t>(yv);
                    Value& target = fp[-kFrameHeaderCells - static_cast<std::int32_t>(c)];
                    target.reserved = x.reserved;
                    target.as.integer = static_cast<std::int64_t>(OwnOpcode(op[0]) == OP_ADD ? xa + ya : xa - ya);
                    target.tag = TAG_INTEGER;
                    pc = op + 3;
                    LX_NEXT;
                }
            }
            goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
        }
        LX_CASE(OPX_LOCAL_CONST_JUMP):
        LX_CASE(OPX_LOCALS_COMPARE_JUMP): {
            const std::uint32_t locals = frame::Locals(fp);
            const auto a = static_cast<std::uint32_t>(pc[0]);
            if (a < locals && sp - e.stackCells >= 2 && e.vm.budget == 0) {
                const Value& x = fp[-kFrameHeaderCells - static_cast<std::int32_t>(a)];
                const Value* y;
                if (static_cast<std::uint8_t>(word) == OPX_LOCAL_CONST_JUMP) {
                    y = &e.constants[pc[2]];
                } else {
                    const auto b = static_cast<std::uint32_t>(pc[2]);
                    y = b < locals ? &fp[-kFrameHeaderCells - static_cast<std::int32_t>(b)] : nullptr;
                }
                if (y != nullptr) {
                    int order = 2;  // 2: not both numbers
                    if (x.tag == TAG_INTEGER && y->tag == TAG_INTEGER) {
                        order = x.as.integer < y->as.integer ? -1 : (x.as.integer > y->as.integer ? 1 : 0);
                    } else if ((x.tag == TAG_INTEGER || x.tag == TAG_DOUBLE) && (y->tag == TAG_INTEGER || y->tag == TAG_DOUBLE)) {
                        const double p = x.tag == TAG_INTEGER ? static_cast<double>(x.as.integer) : x.as.real;
                        const double q = y->tag == TAG_INTEGER ? static_cast<double>(y->as.integer) : y->as.real;
                        order = p < q ? -1 : (p > q ? 1 : 0);
                    }
                    if (order != 2) {
                        const bool r = CompareOrder(OwnOpcode(pc[3]), order);
                        const bool taken = OwnOpcode(pc[4]) == OP_JT ? r : !r;
                        // After the step of 6, pc[-1] is the displacement that ends the run, and
                        // it counts from there as in the plain jump: from word 20 with a
                        // displacement of -9, execution goes on at word 17.
                        pc += 6;
                        if (taken) pc += Signed(pc[-1]);
                        LX_NEXT;
                    }
                }
            }
            goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
        }

        // GETLOCAL of an array, GETLOCAL of an integer index, GETELEM: the element is pushed.
        LX_CASE(OPX_LOCALS_GETELEM): {
            const std::uint32_t locals = frame::Locals(fp);
            const auto a = static_cast<std::uint32_t>(pc[0]);
            const auto b = static_cast<std::uint32_t>(pc[2]);
            if (a < locals && b < locals && sp - e.stackCells >= 2) {
                const Value& array = fp[-kFrameHeaderCells - static_cast<std::int32_t>(a)];
                const Value& index = fp[-kFrameHeaderCells - static_cast<std::int32_t>(b)];
                if (array.tag == TAG_ARRAY && index.tag == TAG_INTEGER) {
                    pc += 4;
                    e.stackTop = sp - 2;  // where the two pushes would have left the top
                    e.codePosition = pc;
                    Value element;
                    // The array is read straight from the local, so the stack gains one cell and
                    // never holds the array or the index.
                    ArrayGet(array.as.array, static_cast<std::uint32_t>(index.as.integer), element);
                    *sp-- = element;
                    LX_NEXT;
                }
            }
            goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
        }

        // GETLOCAL then GETPROP or SETPROP of an own property of a plain object without a name
        // index; pc is at GETLOCAL's operand, the property's symbol two words on.
        LX_CASE(OPX_LOCAL_GETPROP): {
            const std::int32_t k = Signed(pc[0]);
            if (static_cast<std::uint32_t>(k) < frame::Locals(fp) && sp - e.stackCells >= 1) {
                const Value& local = fp[-kFrameHeaderCells - k];
                if (local.tag == TAG_OBJECT && local.as.object->nameIndex == nullptr) {
                    const ScriptObject* object = local.as.object;
                    const auto id = static_cast<SymbolId>(pc[2]);
                    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
                        if (object->slots[s].id != id) continue;
                        pc += 3;
                        *sp-- = object->slots[s].value;
                        e.stackTop = sp;
                        e.codePosition = pc;
                        LX_NEXT;
                    }
                }
            }
            goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
        }
        LX_CASE(OPX_LOCAL_SETPROP): {
            const std::int32_t k = Signed(pc[0]);
            // Setting consumes one operand, the value, because the object comes from the local;
            // the free cell is the one GETLOCAL would have needed.
            if (static_cast<std::uint32_t>(k) < frame::Locals(fp) && sp - e.stackCells >= 1 && limit - sp >= 1) {
                const Value& local = fp[-kFrameHeaderCells - k];
                if (local.tag == TAG_OBJECT && local.as.object->nameIndex == nullptr) {
                    ScriptObject* object = local.as.object;
                    const auto id = static_cast<SymbolId>(pc[2]);
                    for (std::uint32_t s = 0; s < object->slotCount; ++s) {
                        if (object->slots[s].id != id) continue;
                        pc += 3;
                        e.stackTop = sp - 1;  // where GETLOCAL would have left the top
                        e.codePosition = pc;
                        object->slots[s].value = sp[1];
                        sp += 1;
                        if (e.heap.stress || e.heap.sinceCollection >= e.heap.threshold) COLD(CollectionPoint(e, m.sp));
                        LX_NEXT;
                    }
                }
            }
            goto *kDispatch[static_cast<std::uint8_t>(word >> 8)];
        }

        // PUSHk or PUSHINT (the argument count), GETGLOBAL of a script function, CALL: pc is at
        // the first operand (PUSHINT) or at GETGLOBAL's word (PUSH0..3).
        LX_CASE(OPX_CALL_GLOBAL): {
            const std::uint8_t countOp = static_cast<std::uint8_t>(word >> 8);
            // GETGLOBAL's word sits one further on when PUSHINT brings an operand. From get on,
            // the words are GETGLOBAL, the symbol, CALL.
            const std::uint32_t* get = countOp == OP_PUSHINT ? pc + 1 : pc;
            const std::int64_t count = countOp == OP_PUSHINT ? Signed(pc[0]) : OP_PUSH0 - countOp;
            const Value& callee = e.globals.cells[get[1]];
            // The two pushes, then CALL's checks: the count's cells present and a frame's room.
            if (callee.tag == TAG_FUNCTION && count >= 0 && count <= limit - sp && sp - e.stackCells >= 11) {
                // 11 is CALL's room of 10 worked out before the two pushes: after them sp is 2
                // lower, and sp - 2 - stackCells + 1 >= 10 is the same as sp - stackCells >= 11.
                FunctionCode* code = callee.as.function->code;
                // The count lands in slot 1 of the new frame and `this` in slot 0; the topmost
                // argument, at the old sp[1], is slot 2. Arguments are therefore pushed last one
                // first.
                sp[0] = Value::Integer(count);
                sp[-1] = Value::Null();  // the callee cell becomes `this`
                sp -= 2;                 // the frame's link cell goes below the two
                pc = get + 3;  // after CALL
                frame::Push(sp, fp, static_cast<std::uint32_t>(count) + 2, code,
                            static_cast<std::uint32_t>(pc - m.code->words));
                fp = sp;
                sp = fp - kFrameHeaderCells;
                limit = sp;
                m.fp = fp;
                m.limit = limit;
                m.code = code;
                pc = code->words + PrologueSkip(code, static_cast<std::uint32_t>(count) + 2);
                LX_NEXT;
            }
            // An undefined global arrives here as well, so the warning of the plain GETGLOBAL is
            // not lost.
            goto *kDispatch[countOp];
        }
        LX_DEFAULT:
            // Byte values without an instruction of their own end here.
            SAVE();
            Fault(m);
#undef SAVE
#undef LOAD
#undef NEED
#undef PUSH
#undef LOCAL_AT
#undef SLOT_AT
#undef COLD
#undef CanEnterInline
#undef ENTER_INLINE
}

} // namespace

void RunFunction(Engine& e, const Value& function, const Value& thisValue, const Value* cells, std::uint32_t count,
                 RunEnd end) {
    // A run the host starts collects at its end; a run inside a run or a conversion never does,
    // because the native that started it may hold values the collector can not see.
    const bool collectAtEnd = end == RunEnd::Collect && e.vm.runDepth == 0;
    FunctionCode* code = function.as.function->code;
    // cells[0] is the place of the count and is not read, so a count of 0 and of 1 both mean no
    // arguments. With count 3, cells[2], cells[1], the integer 2 and `this` are pushed in that
    // order.
    const std::uint32_t countCells = count == 0 ? 1 : count;
    Machine m{e, e.stackTop, nullptr, nullptr, code, code->words};
    e.codePosition = m.pc;
    // The pushes below are not checked one by one, so this test covers them together with the
    // header. The function itself goes on the stack first, where it stays for the whole run.
    if (std::int64_t{FreeCells(m)} < std::int64_t{countCells} + 2 + 11) StackOverflow(m);
    *m.sp-- = function;
    for (std::uint32_t i = countCells; i-- > 1;) *m.sp-- = cells[i];
    *m.sp-- = Value::Integer(countCells - 1);  // slot 1 always matches the cells given
    *m.sp-- = thisValue;
    Value* base = m.sp;
    // The null link marks the outermost frame, which is how Return knows to end the run.
    frame::Push(base, nullptr, countCells + 1, code, 0);
    m.fp = base;
    m.sp = base - kFrameHeaderCells;
    m.limit = m.sp;
    // An error leaves this raised; the host frame that ends the error puts the old depth back.
    ++e.vm.runDepth;
    for (;;) {
        try {
            Execute(m, collectAtEnd);
            --e.vm.runDepth;
            // Worked out from base, since ENTER may have moved m.fp. The function, countCells - 1
            // arguments, the count and `this` are countCells + 2 cells, so this is the top the run
            // began with.
            e.stackTop = base + countCells + 2;
            return;
        } catch (const RuntimeError&) {
            // CatchAt has pointed m at the catch code, so the next turn enters Execute there.
            // std::bad_alloc is not caught here: it goes on to the host, and a script try frame
            // does not see it.
            if (CatchRuntimeError(m)) continue;
            // Recorded before the rethrow, because m, which knows the failing position, ends with
            // this function.
            e.vm.errorPosition = PositionIn(*m.code, m.pc);
            throw;
        }
    }
}

bool RunFunctionForConversion(Engine& engine, const Value& thisValue, const Value& function, Value& result) {
    const Value cells[1] = {Value::Integer(0)};
    // The host frame inside RunProtected raises the floor, so an error in the conversion ends this
    // run and does not jump to a try frame of the script that needed the conversion.
    const bool ok = RunProtected(engine, [&] { RunFunction(engine, function, thisValue, cells, 1, RunEnd::Keep); });
    result = ok ? engine.lastResult : Value::Undefined();
    return ok;
}

} // namespace lumox
