// The StructArray class: a view of one array member of a structure, indexed by the element
// instructions. It has no properties; calling or constructing the class gives null.
#include "engine/interop/struct/member_value.h"
#include "engine/interop/struct/struct_object.h"

#include "engine/binding/native_class.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/registry/class_registry.h"
#include "engine/strings/string_record.h"
#include "engine/symbols/symbol_table.h"

#include <algorithm>

namespace lumox::interop {

namespace {

constexpr std::string_view kClassText = "[object StructArray]";

// Answers only toString; returning 0 tells the caller that the method is not handled. With no
// instance, the class itself is being asked and gives its fixed text.
int Invoke(Engine& engine, NativeClass*, void* instance, SymbolId method, Value& result, Value*) {
    if (method != engine.idToString) return 0;
    const auto* view = static_cast<const ArrayView*>(instance);
    result = view != nullptr
                 ? StringFromAnsi(engine, memberText(view->owner.buffer->bytes, view->owner.byteBase, *view->member))
                 : StringFromAnsi(engine, kClassText);
    return 1;
}

// The address of this file's Invoke serves as the class's identity, so no class pointer has to be
// stored per engine.
bool IsOurClass(const NativeClass* cls) { return cls != nullptr && cls->invoke == &Invoke; }

// Looks the global up each time. If a script has put something else there, the result is null and
// no new array views can be wrapped.
NativeClass* BoundClass(Engine& engine) {
    const Value& global = engine.globals.cells[Intern(engine, "StructArray")];
    if (global.tag != TAG_NATIVE || !IsOurClass(global.as.native->cls)) return nullptr;
    return global.as.native->cls;
}

// Checks the 64-bit index before the callers narrow it to 32 bits; otherwise 4294967296 would turn
// into element 0. The handle's class is not checked, so it must belong to a StructArray.
const ArrayView* ElementView(NativeHandle* handle, std::int64_t index) {
    const auto* view = static_cast<const ArrayView*>(handle->instance);
    if (view == nullptr || index < 0 || index >= std::int64_t(view->member->elements())) return nullptr;
    return view;
}

void GetElement(Engine& engine, NativeHandle* handle, std::int64_t index, Value& out) {
    const ArrayView* view = ElementView(handle, index);
    out = view != nullptr ? ReadMemberElement(engine, view->owner, *view->member, std::uint32_t(index))
                          : Value::Undefined();
}

// A write outside the array is dropped, while a read there gives undefined.
void SetElement(Engine& engine, NativeHandle* handle, std::int64_t index, const Value& value) {
    if (const ArrayView* view = ElementView(handle, index)) {
        WriteMemberElement(engine, view->owner, *view->member, std::uint32_t(index), value);
    }
}

void Null(Engine&, NativeClass*, void*, Value& result, Value*) { result = Value::Null(); }
void ConstructNull(Engine&, NativeClass*, Value*, Value& result) { result = Value::Null(); }

void Destroy(NativeClass*, void* instance) { delete static_cast<ArrayView*>(instance); }

// Marks only the cells of this array. With slotBase 2, firstSlot 1 and three elements of two
// slots, that is cells 3 to 8. Arrays of plain scalars have no slots and hold no script values.
void Mark(Engine& engine, NativeClass*, void* instance) {
    const auto* view = static_cast<const ArrayView*>(instance);
    if (view == nullptr || view->member->slotsPerElement == 0) return;
    const auto& cells = view->owner.buffer->cells;
    const std::size_t first = view->owner.slotBase + view->member->firstSlot;
    const std::size_t end =
        std::min(cells.size(), first + std::size_t(view->member->elements()) * view->member->slotsPerElement);
    for (std::size_t i = first; i < end; ++i) MarkValue(engine, cells[i]);
}

} // namespace

// The handle receives a heap copy of the view, which Destroy deletes. The view holds its owner's
// StructView, so it shares the structure's buffer and sees later changes.
Value WrapArrayView(Engine& engine, ArrayView view) {
    NativeClass* cls = BoundClass(engine);
    if (cls == nullptr) return Value::Null();
    Value result;
    WrapInstance(engine, result, cls, new ArrayView(std::move(view)));
    return result;
}

void RegisterStructArrayClass(Engine& engine) {
    NativeClass* cls = NewClass(engine);
    cls->invoke = Invoke;
    cls->call = Null;
    cls->construct = ConstructNull;
    cls->destroy = Destroy;
    cls->mark = Mark;
    BindClassObject(engine, "StructArray", cls);
    // The element instructions reach this class through these two hooks; without them the class
    // exists but cannot be indexed.
    engine.vm.structElementGet = GetElement;
    engine.vm.structElementSet = SetElement;
}

} // namespace lumox::interop
