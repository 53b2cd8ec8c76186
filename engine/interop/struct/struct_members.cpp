// Member access of Struct objects: scalars through the bounded readers and writers, pointer
// elements as the script values kept in their cells, nested structures and arrays as views that
// share the buffer.
#include "engine/interop/struct/member_value.h"
#include "engine/interop/struct/pointer_rules.h"
#include "engine/interop/struct/struct_class.h"
#include "engine/interop/struct/struct_object.h"

#include "engine/conversions/conversions.h"

#include <cmath>
#include <limits>

namespace lumox::interop {

namespace {

Value ScalarToValue(const ScalarValue& scalar) {
    if (const auto* integer = std::get_if<std::int64_t>(&scalar)) return Value::Integer(*integer);
    if (const auto* real = std::get_if<double>(&scalar)) return Value::Number(*real);
    // The word is stored directly instead of passing through Value::Boolean again; the integer is
    // cleared first so that no old bits stay beside it.
    Value flag = Value::Boolean(false);
    flag.as.integer = 0;
    flag.as.boolean = std::get<BooleanWord>(scalar).word;
    return flag;
}

// Cells are numbered across the whole buffer, so the view's base is added to the member's slot:
// slotBase 3 and elementSlot 2 give cell 5. The result is null past the last cell, and it stays
// usable only while the cells vector is not resized.
Value* CellOf(const StructView& view, const MemberLayout& member, std::uint32_t index) {
    const std::size_t slot = view.slotBase + member.elementSlot(index);
    return slot < view.buffer->cells.size() ? &view.buffer->cells[slot] : nullptr;
}

} // namespace

Value ReadMemberElement(Engine& engine, const StructView& view, const MemberLayout& member, std::uint32_t index) {
    if (index >= member.elements()) return Value::Undefined();
    if (member.isPointer()) {
        const Value* cell = CellOf(view, member, index);
        return cell != nullptr ? *cell : Value::Undefined();
    }
    if (member.isStruct()) {
        // The new view shares the buffer, so writes through it change this structure too. Its
        // bases add up: byteBase 16 and an element offset of 8 give 24.
        return WrapStructView(engine, StructView{view.buffer, member.nested, view.byteBase + member.elementOffset(index),
                                                 view.slotBase + member.elementSlot(index)});
    }
    const auto scalar = readScalar(view.buffer->bytes, view.byteBase + member.elementOffset(index), member.kind);
    return scalar ? ScalarToValue(*scalar) : Value::Undefined();
}

void WriteMemberElement(Engine& engine, const StructView& view, const MemberLayout& member, std::uint32_t index,
                        const Value& value) {
    // These cases return before ToNumber, so an ignored write does not convert its value.
    if (index >= member.elements() || member.isStruct()) return;
    if (member.isPointer()) {
        Value* cell = CellOf(view, member, index);
        // A value of a kind the pointer does not accept leaves the old cell content in place.
        if (cell != nullptr && pointerAccepts(member.kind, KindOfValue(value))) *cell = value;
        return;
    }
    const Value number = ToNumber(engine, value);
    NumberValue stored;
    // Integers keep their own branch so that large 64-bit values do not lose digits in a double; a
    // result with neither tag is stored as NaN.
    if (number.tag == TAG_INTEGER) stored = number.as.integer;
    else if (number.tag == TAG_DOUBLE) stored = number.as.real;
    else stored = std::numeric_limits<double>::quiet_NaN();
    writeScalar(view.buffer->bytes, view.byteBase + member.elementOffset(index), member.kind, stored);
}

} // namespace lumox::interop
