// Marking. MarkValue marks a record's block and queues the record; TraceMarked empties the queue,
// marking each record's blocks and queueing what it refers to. Nothing recurses, so a long list, a
// deep nesting or a long chain through native mark operations needs no C stack.
#include "engine/arrays/array_record.h"
#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/functions/function_records.h"
#include "engine/heap/block.h"
#include "engine/heap/heap.h"
#include "engine/heap/marker.h"
#include "engine/objects/script_object.h"
#include "engine/strings/string_record.h"

namespace lumox {

using namespace heap_detail;

// The mark bit doubles as the visited set: false means that the block was reached before, which
// ends cycles and keeps shared records from being traced twice. The argument must be the payload
// of a heap block, never null, because the header in front of it is written.
bool MarkBlock(void* block) {
    std::uint32_t& header = Header(block);
    if ((header & kMarkedFlag) != 0) return false;
    header |= kMarkedFlag;
    return true;
}

bool IsBlockMarked(const void* block) { return (Header(block) & kMarkedFlag) != 0; }

// Only the record's own block is marked here; its contents wait until TraceMarked pops it. An
// object that refers to itself is queued once, since the second MarkBlock returns false. A tag
// listed here also needs its case in TraceMarked, or its contents stay unmarked and are swept.
void MarkValue(Engine& engine, const Value& value) {
    switch (value.tag) {
    case TAG_STRING:
    case TAG_ARRAY:
    case TAG_OBJECT:
    case TAG_NATIVE:
    case TAG_FUNCTION:
        if (value.as.pointer != nullptr && MarkBlock(value.as.pointer)) engine.heap.markStack.push_back(value);
        return;
    default:
        return;
    }
}

// Classes have a queue of their own because a NativeClass is not held as a Value.
void MarkClass(Engine& engine, NativeClass* cls) {
    if (cls != nullptr && MarkBlock(cls)) engine.heap.markClasses.push_back(cls);
}

namespace {

void MarkObjectProperty(Engine& engine, ScriptObject* object) {
    if (object != nullptr) MarkValue(engine, Value::Object(object));
}

void TraceString(Engine& engine, StringRecord* s) {
    // MarkBlock writes in front of its argument, so chars is passed on only when the string is not
    // static.
    if (!s->isStatic() && s->chars != nullptr) MarkBlock(s->chars);
    MarkObjectProperty(engine, s->properties);
}

void TraceArray(Engine& engine, ArrayRecord* array) {
    if (array->dense != nullptr) MarkBlock(array->dense);
    // Relies on denseCount being 0 whenever dense is null.
    for (std::uint32_t i = 0; i < array->denseCount; ++i) MarkValue(engine, array->dense[i]);
    if (array->buckets != nullptr) MarkBlock(array->buckets);
    for (std::uint32_t b = 0; array->buckets != nullptr && b < kArrayBuckets; ++b) {
        for (ArrayNode* node = array->buckets[b]; node != nullptr; node = node->next) {
            MarkBlock(node);
            if (node->value != nullptr) {
                // The value cell is a block separate from its node, so the cell and the record it
                // refers to both need marking.
                MarkBlock(node->value);
                MarkValue(engine, *node->value);
            }
        }
    }
    MarkObjectProperty(engine, array->properties);
}

void TraceObject(Engine& engine, ScriptObject* object) {
    if (object->slots != nullptr) MarkBlock(object->slots);
    if (object->nameIndex != nullptr) {
        MarkBlock(object->nameIndex);
        // A name index implies an index state: the state is marked and read without a null check.
        MarkBlock(object->indexState);
        const NameIndexState* state = object->indexState;
        if (state->byId != nullptr) {
            // Every node is in the table by id as well as in its bucket: the table is one array,
            // so the nodes are reached without walking the chains one link after another.
            MarkBlock(state->byId);
            // Entries without a node are possible, so the whole capacity is walked rather than a
            // count of nodes.
            for (std::uint32_t e = 0; e < state->byIdCapacity; ++e) {
                if (NameIndexNode* node = state->byId[e].node) {
                    MarkBlock(node);
                    if (node->name != nullptr) MarkBlock(node->name);
                }
            }
        } else {
            // Without the table by id, the bucket chains are the way to the nodes.
            for (std::uint32_t b = 0; b < kNameIndexBuckets; ++b) {
                for (NameIndexNode* node = object->nameIndex[b]; node != nullptr; node = node->next) {
                    MarkBlock(node);
                    if (node->name != nullptr) MarkBlock(node->name);
                }
            }
        }
    }
    for (std::uint32_t s = 0; s < object->slotCount; ++s) MarkValue(engine, object->slots[s].value);
}

void TraceNative(Engine& engine, NativeHandle* handle) {
    // The handle keeps its class alive even when its instance is null, as the class is still
    // needed when the handle is finalized.
    MarkClass(engine, handle->cls);
    MarkObjectProperty(engine, handle->properties);
    if (handle->cls != nullptr && handle->cls->mark != nullptr && handle->instance != nullptr) {
        // The operation should report through MarkValue, MarkClass or MarkBlock. The first two
        // only queue, so a chain of instances returns here after each link instead of nesting
        // calls.
        handle->cls->mark(engine, handle->cls, handle->instance);
    }
}

void TraceFunction(Engine& engine, Closure* closure) {
    // The code block is marked but not traced; nothing inside it is followed.
    if (closure->code != nullptr) MarkBlock(closure->code);
    MarkObjectProperty(engine, closure->properties);
}

} // namespace

void TraceMarked(Engine& engine) {
    HeapState& heap = engine.heap;
    // Both queues must be empty, since each can refill the other: a handle queues its class, and a
    // class queues its prototype object.
    while (!heap.markStack.empty() || !heap.markClasses.empty()) {
        if (!heap.markClasses.empty()) {
            NativeClass* cls = heap.markClasses.back();
            heap.markClasses.pop_back();
            MarkObjectProperty(engine, cls->prototype);
            // Back to the loop condition, because markStack may be empty and back() would then be
            // invalid.
            continue;
        }
        // Copied, not referenced: tracing pushes onto this same vector, which may move its
        // storage.
        const Value value = heap.markStack.back();
        heap.markStack.pop_back();
        switch (value.tag) {
        case TAG_STRING: TraceString(engine, value.as.string); break;
        case TAG_ARRAY: TraceArray(engine, value.as.array); break;
        case TAG_OBJECT: TraceObject(engine, value.as.object); break;
        case TAG_NATIVE: TraceNative(engine, value.as.native); break;
        case TAG_FUNCTION: TraceFunction(engine, value.as.function); break;
        default: break;
        }
    }
}

} // namespace lumox
