// Collections over large and deep structures: marking must not use the C stack in proportion to
// their size, nothing reachable may be freed, and dropped memory must come back.
#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/heap/block.h"
#include "engine/heap/heap.h"
#include "engine/objects/script_object.h"
#include "engine/pins/pin.h"
#include "engine/testing/test_engine.h"
#include "engine/value/with_list.h"

#include <random>

namespace lumox {
namespace {

using CollectorTest = testing::EngineTest;

// 32-bit x86 has room for a quarter of the deepest structures; that is still far deeper than a
// recursive marker could go on the default 2 MiB stack.
constexpr int kDepth = sizeof(void*) == 8 ? 1000000 : 250000;

// Every byte of every chunk is free: all that was built has been reclaimed.
std::size_t AllFreeBytes(const Engine& engine) {
    std::size_t bytes = 0;
    for (const HeapChunk* c = engine.heap.chunks; c != nullptr; c = c->next) bytes += c->usable - kBlockHeaderSlot;
    return bytes;
}

TEST_F(CollectorTest, LongLinkedListOfObjects) {
    const SymbolId next = Sym("next");
    Value head = Value::Null();
    for (int i = 0; i < kDepth; ++i) {
        ScriptObject* o = NewObject(e());
        ObjectPut(e(), o, next, head);
        head = Value::Object(o);
    }
    Global("list") = head;
    Collect(e());
    int length = 0;
    for (Value v = Global("list"); v.tag == TAG_OBJECT; ObjectGet(e(), v.as.object, next, v)) ++length;
    EXPECT_EQ(length, kDepth);
    Global("list") = Value::Undefined();
    Collect(e());
    EXPECT_EQ(e().heap.freeBytes, AllFreeBytes(e()));
}

TEST_F(CollectorTest, DeeplyNestedArrays) {
    Value inner = Value::Integer(42);
    for (int i = 0; i < kDepth; ++i) {
        ArrayRecord* a = NewArray(e());
        ArrayPut(e(), a, 0, inner);
        inner = Value::Array(a);
    }
    Pin* pin = PinValue(e(), inner);
    Collect(e());
    Value v = pin->value;
    int depth = 0;
    while (v.tag == TAG_ARRAY) {
        ArrayGet(v.as.array, 0, v);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(v.as.integer, 42);
    UnpinValue(e(), pin);
    Collect(e());
    EXPECT_EQ(e().heap.freeBytes, AllFreeBytes(e()));
}

// A host instance that keeps one script value, reported through its class's mark operation.
struct Link {
    Value next;
};
int destroyed = 0;

TEST_F(CollectorTest, LongChainThroughNativeMarkOperations) {
    destroyed = 0;
    NativeClass* cls = NewClass(e());
    cls->mark = [](Engine& engine, NativeClass*, void* instance) { MarkValue(engine, static_cast<Link*>(instance)->next); };
    cls->destroy = [](NativeClass*, void* instance) {
        if (instance == nullptr) return;
        ++destroyed;
        delete static_cast<Link*>(instance);
    };
    e().tagClasses[TAG_NATIVE] = cls;  // a root for the class itself
    Value chain = Value::Null();
    for (int i = 0; i < kDepth; ++i) {
        Value cell;
        WrapInstance(e(), cell, cls, new Link{chain});
        chain = cell;
    }
    Global("chain") = chain;
    Collect(e());
    EXPECT_EQ(destroyed, 0);
    int length = 0;
    for (Value v = Global("chain"); v.tag == TAG_NATIVE; v = static_cast<Link*>(v.as.native->instance)->next) ++length;
    EXPECT_EQ(length, kDepth);
    Global("chain") = Value::Undefined();
    Collect(e());
    EXPECT_EQ(destroyed, kDepth);
}

std::vector<void*> destroyedOnStack;

TEST_F(CollectorTest, ValueStackAboveTheTopAndFrameWithListsAreRoots) {
    destroyedOnStack.clear();
    NativeClass* cls = NewClass(e());
    cls->destroy = [](NativeClass*, void* instance) {
        if (instance != nullptr) destroyedOnStack.push_back(instance);
    };
    e().tagClasses[TAG_NATIVE] = cls;
    int live = 0, dead = 0;
    Value* const base = e().stackBase();
    // An operand cell, then a frame's four header cells (lowest first when scanning upward):
    // return position, with-object list, frame info, link; then a local.
    base[0] = Str("operand");
    auto* list = static_cast<WithList*>(HeapAlloc(e(), sizeof(WithList) + sizeof(Value)));
    list->count = 1;
    list->capacity = 1;
    list->values()[0] = Str("with object");
    Value frame;
    frame.tag = TAG_FRAME;
    base[-1] = frame;
    base[-2].tag = TAG_FRAMEINFO;
    base[-3] = frame;
    base[-3].as.pointer = list;
    base[-4] = frame;
    WrapInstance(e(), base[-5], cls, &live);
    WrapInstance(e(), base[-6], cls, &dead);  // below the top: not live
    e().stackTop = base - 6;
    Collect(e());
    EXPECT_EQ(Text(base[0]), "operand");
    EXPECT_EQ(Text(list->values()[0]), "with object");
    EXPECT_EQ(destroyedOnStack, std::vector<void*>{&dead});
    for (int i = 0; i <= 6; ++i) base[-i] = Value::Undefined();
    e().stackTop = base;
}

// The stress mode collects at every collection point. The test plays the interpreter: after each
// allocating step it reaches a collection point, with its live values in globals and on the value
// stack only. Reclaimed blocks are poisoned under AddressSanitizer, so a reachable record freed by
// mistake is caught at its next use.
TEST_F(CollectorTest, StressModeNeverFreesWhatIsReachable) {
    e().heap.stress = true;
    std::mt19937 random(12345);
    const SymbolId slotNames[4] = {Sym("a"), Sym("b"), Sym("c"), Sym("d")};
    const SymbolId roots[3] = {Sym("r0"), Sym("r1"), Sym("r2")};
    auto rootCell = [&](int i) -> Value& { return e().globals.cells[roots[i]]; };
    auto pick = [&]() -> Value {
        Value v = rootCell(static_cast<int>(random() % 3));
        // Walk a little into the graph for a reachable value.
        for (int step = 0; step < 3; ++step) {
            Value next;
            if (v.tag == TAG_OBJECT) ObjectGet(e(), v.as.object, slotNames[random() % 4], next);
            else if (v.tag == TAG_ARRAY) ArrayGet(v.as.array, random() % 8, next);
            else break;
            if (next.tag == TAG_UNDEFINED) break;
            v = next;
        }
        return v;
    };

    std::size_t freeAfterFirstRound = 0;
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 4000; ++step) {
            // The freshly made value sits on the value stack until it is stored.
            Value* top = e().stackTop;
            switch (random() % 3) {
            case 0: *top = Value::Object(NewObject(e())); break;
            case 1: *top = Value::Array(NewArray(e())); break;
            default: *top = StringFromAnsi(e(), Numbered("text ", step)); break;
            }
            e().stackTop = top - 1;
            MaybeCollect(e());
            const Value target = pick();
            if (target.tag == TAG_OBJECT) ObjectPut(e(), target.as.object, slotNames[random() % 4], *top);
            else if (target.tag == TAG_ARRAY) ArrayPut(e(), target.as.array, random() % 8, *top);
            else rootCell(static_cast<int>(random() % 3)) = *top;
            // Deletions free blocks at once (array nodes, name-index nodes) or drop references.
            const Value victim = pick();
            if (victim.tag == TAG_ARRAY && random() % 4 == 0) ArrayRemoveShift(e(), victim.as.array, random() % 8);
            if (victim.tag == TAG_OBJECT && random() % 4 == 0) {
                ObjectDeleteByKey(e(), victim.as.object, Str(SymbolName(e(), slotNames[random() % 4])));
            }
            e().stackTop = top;
            *top = Value::Undefined();
            MaybeCollect(e());
            // Read through the graph: every string found must still hold its text.
            const Value seen = pick();
            if (seen.tag == TAG_STRING) {
                ASSERT_EQ(Text(seen).rfind("text ", 0), 0u);
            }
        }
        for (int i = 0; i < 3; ++i) rootCell(i) = Value::Undefined();
        Collect(e());
        if (round == 0) freeAfterFirstRound = e().heap.freeBytes;
    }
    // Dropped graphs are reused: later rounds needed no memory beyond the first round's.
    EXPECT_EQ(e().heap.freeBytes, freeAfterFirstRound);
    EXPECT_EQ(e().heap.freeBytes, AllFreeBytes(e()) - 0);
    EXPECT_GT(e().heap.collections, 20000u);
}

} // namespace
} // namespace lumox
