#include "engine/builtins/array/array_methods.h"

#include "engine/arrays/array_record.h"
#include "engine/builtins/array/element_table.h"
#include "engine/binding/arguments.h"
#include "engine/conversions/conversions.h"
#include "engine/core/runtime_error.h"
#include "engine/heap/heap.h"
#include "engine/strings/string_record.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumox {
namespace {

// Far beyond any real array, small enough that index arithmetic never overflows.
constexpr std::int64_t kIndexLimit = std::int64_t{1} << 62;
// The longest string the heap can hold.
constexpr std::uint64_t kMaxStringUnits = kMaxBlockSize / sizeof(char16_t);

// Array lengths are unsigned 64-bit; the clamp before the cast keeps a huge one from turning
// negative.
std::int64_t Length(const ArrayRecord* array) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(array->length, kIndexLimit));
}

// The integer argument i, clamped to +-kIndexLimit, or nullopt when it is absent or not an integer.
std::optional<std::int64_t> ClampedIndexArgument(const Value* args, std::int64_t i) {
    const std::optional<std::int64_t> value = IntegerArgument(args, i);
    if (!value) return std::nullopt;
    return std::clamp(*value, -kIndexLimit, kIndexLimit);
}

// A negative position counts from the length, clamped at 0.
std::int64_t FromLength(std::int64_t position, std::int64_t length) {
    // With length 5, -2 gives 3 and -7 gives 0. A position past the end, such as 8, is returned as
    // it is and left to the caller.
    return position < 0 ? std::max<std::int64_t>(0, length + position) : position;
}

// Copies the half-open range [begin, end) so that begin lands on offset: with begin 2 and offset
// 0, source index 3 goes to 1. Holes write nothing, so the target's length need not reach the end
// of the range and callers set it themselves.
void CopyElements(Engine& engine, const ArrayRecord* from, std::int64_t begin, std::int64_t end, ArrayRecord* to,
                  std::int64_t offset) {
    for (const StoredElement& element : StoredElements(from)) {
        const auto index = static_cast<std::int64_t>(element.index);
        if (index >= begin && index < end) ArrayPut(engine, to, static_cast<std::uint64_t>(index - begin + offset), element.value);
    }
}

Value Element(const ArrayRecord* array, std::uint64_t index) {
    Value value;
    ArrayGet(array, index, value);
    return value;
}

// Nested joins recurse on the host stack: deeper nesting than this stops with "stack overflow",
// as deep script recursion does, instead of running out of stack.
constexpr std::size_t kJoinNestingLimit = 200;

// The arrays being joined right now, innermost last.
std::vector<const ArrayRecord*>& ArraysBeingJoined() {
    // Static, because a nested join comes back through ToString and the array's own toString,
    // where no list could be passed along.
    static std::vector<const ArrayRecord*> arrays;
    return arrays;
}

void AppendElementText(Engine& engine, ArrayRecord* array, std::uint64_t index, const Value& snapshot,
                       std::u16string& out) {
    // A conversion that runs a script may change the array, so anything but a primitive is read
    // again from the array itself.
    Value value = snapshot;
    // An element that a script has removed meanwhile adds no text, though its separator is already
    // written.
    if (!IsPrimitive(snapshot) && !ArrayGet(array, index, value)) return;
    if (value.tag == TAG_ARRAY) {
        const auto& active = ArraysBeingJoined();
        // For a = [1, a] the inner a is found on the stack and adds nothing, giving "1,". An array
        // that merely occurs twice side by side is written both times, since it leaves the stack
        // after the first.
        if (std::find(active.begin(), active.end(), value.as.array) != active.end()) return;
    }
    out += ToString(engine, value).as.string->view();
}

void AppendSeparators(std::u16string& text, std::u16string_view separator, std::uint64_t count) {
    if (separator.size() == 1) {
        text.append(static_cast<std::size_t>(count), separator[0]);
        return;
    }
    // The count can be as large as the array length, so an empty separator must not enter the
    // loop.
    if (separator.empty()) return;
    for (std::uint64_t i = 0; i < count; ++i) text += separator;
}

} // namespace

Value ConcatArrays(Engine& engine, const ArrayRecord* array, const Value* args) {
    ArrayRecord* result = NewArray(engine);
    // The next write position follows from lengths, not from stored elements: an array of length 3
    // with only index 0 filled puts a following 7 at index 3, for a length of 4. Array arguments
    // are spread one level deep; arrays inside them stay elements.
    std::int64_t length = Length(array);
    CopyElements(engine, array, 0, length, result, 0);
    for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) {
        if (args[i].tag == TAG_ARRAY) {
            const ArrayRecord* part = args[i].as.array;
            CopyElements(engine, part, 0, Length(part), result, length);
            length = std::min(length + Length(part), kIndexLimit);
        } else {
            ArrayPut(engine, result, static_cast<std::uint64_t>(length), args[i]);
            ++length;
        }
    }
    result->length = static_cast<std::uint64_t>(length);
    return Value::Array(result);
}

Value JoinArray(Engine& engine, ArrayRecord* array, std::u16string_view separator) {
    const std::uint64_t length = array->length;
    if (length == 0) return StringFromWide(engine, u"");
    // A long array of holes can demand huge text from separators alone, so this is refused before
    // any is written. Dividing the limit avoids the overflow that multiplying could cause.
    if (!separator.empty() && (length - 1) > kMaxStringUnits / separator.size()) RaiseError(engine, "Out of memory");
    if (ArraysBeingJoined().size() >= kJoinNestingLimit) RaiseError(engine, "stack overflow");
    // A snapshot, because converting an element may run a script that changes the array. The
    // length was likewise read once, above.
    const std::vector<StoredElement> elements = StoredElements(array);
    ArraysBeingJoined().push_back(array);
    std::u16string text;
    std::uint64_t written = 0;  // separators written so far: one before each index but 0
    try {
        for (const StoredElement& element : elements) {
            // Elements come in ascending order, so the rest lie beyond the length too. Stopping
            // here keeps written below length, which the unsigned subtraction for the trailing
            // separators needs.
            if (element.index >= length) break;
            // For length 5 with "a" at 0 and "c" at 2: none before "a", two before "c", then 5 - 1
            // - 2 = 2 at the end, giving "a,,c,,".
            AppendSeparators(text, separator, element.index - written);
            written = element.index;
            AppendElementText(engine, array, element.index, element.value, text);
            if (text.size() > kMaxStringUnits) RaiseError(engine, "Out of memory");
        }
        AppendSeparators(text, separator, length - 1 - written);
    } catch (...) {
        // An entry left behind would make later joins of this array inside another come out empty,
        // and would count against the nesting limit for good.
        ArraysBeingJoined().pop_back();
        throw;
    }
    ArraysBeingJoined().pop_back();
    // Checked again because the trailing separators were added after the last check in the loop.
    if (text.size() > kMaxStringUnits) RaiseError(engine, "Out of memory");
    return StringFromWide(engine, text);
}

Value PopElement(Engine& engine, ArrayRecord* array) {
    if (array->length == 0) return Value::Undefined();
    // Read first, since the removal takes the element out of the array.
    const Value value = Element(array, array->length - 1);
    ArrayRemoveShift(engine, array, array->length - 1);
    return value;
}

Value PushElements(Engine& engine, ArrayRecord* array, const Value* args) {
    // The length is read anew for each argument: every put at the end moves the end on by one.
    for (std::int64_t i = 1; i <= ArgumentCount(args); ++i) ArrayPut(engine, array, array->length, args[i]);
    return Value::Integer(static_cast<std::int64_t>(array->length));
}

void ReverseElements(Engine& engine, ArrayRecord* array) {
    std::vector<StoredElement> elements = StoredElements(array);
    const std::uint64_t last = array->length - 1;
    // Reversing the list and then mirroring the indices leaves them ascending, as ReplaceElements
    // requires. In length 5, index 1 moves to 3.
    std::reverse(elements.begin(), elements.end());
    for (StoredElement& element : elements) element.index = last - element.index;
    ReplaceElements(engine, array, elements);
}

Value ShiftElement(Engine& engine, ArrayRecord* array) {
    if (array->length == 0) return Value::Undefined();
    const Value value = Element(array, 0);
    ArrayRemoveShift(engine, array, 0);
    return value;
}

Value SliceArray(Engine& engine, const ArrayRecord* array, const Value* args) {
    const std::int64_t length = Length(array);
    std::int64_t start = FromLength(ClampedIndexArgument(args, 1).value_or(0), length);
    std::int64_t end = ClampedIndexArgument(args, 2).value_or(length);
    if (end < 0) {
        end += length;
        if (end < 0) end = start;
    }
    if (end < start) std::swap(start, end);
    ArrayRecord* result = NewArray(engine);
    CopyElements(engine, array, start, end, result, 0);
    result->length = static_cast<std::uint64_t>(end - start);
    return Value::Array(result);
}

Value SpliceArray(Engine& engine, ArrayRecord* array, const Value* args) {
    const std::int64_t length = Length(array);
    const std::int64_t start = FromLength(ClampedIndexArgument(args, 1).value_or(0), length);
    std::int64_t count = std::max<std::int64_t>(0, ClampedIndexArgument(args, 2).value_or(length - start));
    const std::int64_t items = std::max<std::int64_t>(0, ArgumentCount(args) - 2);
    std::int64_t newLength;
    if (start < length) {
        count = std::min(count, length - start);
        newLength = length - count;
    } else {
        count = 0;
        newLength = start;
    }
    ArrayRecord* removed = NewArray(engine);
    CopyElements(engine, array, start, start + count, removed, 0);
    removed->length = static_cast<std::uint64_t>(count);
    const std::int64_t end = start + count;
    // The elements before start, the new items, then the elements after the deleted range moved
    // by items - count.
    const std::vector<StoredElement> stored = StoredElements(array);
    std::vector<StoredElement> elements;
    for (const StoredElement& element : stored) {
        if (static_cast<std::int64_t>(element.index) < start) elements.push_back(element);
    }
    for (std::int64_t k = 0; k < items; ++k) elements.push_back({static_cast<std::uint64_t>(start + k), args[3 + k]});
    for (const StoredElement& element : stored) {
        const auto index = static_cast<std::int64_t>(element.index);
        if (index >= end) elements.push_back({static_cast<std::uint64_t>(index + items - count), element.value});
    }
    ReplaceElements(engine, array, elements);
    array->length = static_cast<std::uint64_t>(newLength + items);
    return Value::Array(removed);
}

Value UnshiftElements(Engine& engine, ArrayRecord* array, const Value* args) {
    const std::int64_t n = std::max<std::int64_t>(0, ArgumentCount(args));
    const auto shift = static_cast<std::uint64_t>(n);
    std::vector<StoredElement> elements;
    // For unshift(x, y) on [a], y goes to 0, x to 1 and a moves to 2. Counting k down visits the
    // new indices in ascending order, so the list needs no sorting.
    for (std::int64_t k = n; k >= 1; --k) elements.push_back({static_cast<std::uint64_t>(n - k), args[k]});
    for (const StoredElement& element : StoredElements(array)) elements.push_back({element.index + shift, element.value});
    ReplaceElements(engine, array, elements);
    array->length += shift;
    return Value::Integer(static_cast<std::int64_t>(array->length));
}

} // namespace lumox
