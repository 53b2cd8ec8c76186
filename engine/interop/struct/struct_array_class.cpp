// The StructArray class: a view of one array member of a structure, indexed by the element
// instructions. It has no properties; calling or constructing the class gives null.
#include "engine/interop/struct/member_value.h"
#include "engine/interop/struct/struct_object.h"

#include "engine/binding/class_binding.h"
#include "engine/binding/native_handle.h"
#include "engine/core/engine.h"
#include "engine/heap/heap.h"
#include "engine/strings/string_record.h"

#include <algorithm>

namespace lumox::interop {

namespace {

// The toString of an array view is its member's text.
void MemberText(MethodCall& c) {
    const auto& view = c.self<const ArrayView>();
    c.result = StringFromAnsi(c.engine, memberText(view.owner.buffer->bytes, view.owner.byteBase, *view.member));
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

constexpr ClassDefinition kStructArray{
    .name = "StructArray",
    .text = "[object StructArray]",
    .members = {},
    .use = ClassObjectUse::Constructor,
    .construct = ConstructNull,
    .destroy = Destroy,
    .mark = Mark,
    .instanceText = MemberText,
};

} // namespace

Value WrapArrayView(Engine& engine, ArrayView view) {
    if (BoundClass(engine, kStructArray) == nullptr) return Value::Null();
    return WrapNew(engine, kStructArray, new ArrayView(std::move(view)));
}

void RegisterStructArrayClass(Engine& engine) {
    BindClass(engine, kStructArray);
    engine.vm.structElementGet = GetElement;
    engine.vm.structElementSet = SetElement;
}

} // namespace lumox::interop
