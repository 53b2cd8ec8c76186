/*
 * Sorts by copying the stored values into a vector, ordering the copy and writing it back, so the
 * array is not rewritten until all comparisons are done. With a comparison function each step
 * calls into the engine and reads the result it leaves there; otherwise each value is turned into
 * text once and the texts are compared. When scripts may run, a pinned copy protects the values
 * until the sorted ones are stored.
 */
#include "engine/builtins/array/array_sort.h"

#include "engine/arrays/array_record.h"
#include "engine/builtins/array/element_table.h"
#include "engine/builtins/array/merge_sort.h"
#include "engine/context/engine_calls.h"
#include "engine/conversions/conversions.h"
#include "engine/core/engine.h"
#include "engine/pins/pin.h"
#include "engine/strings/string_record.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumox {
namespace {

// Keeps copies of the sorted values reachable while scripts run (a comparison function, or a
// toString of an element): a script may remove them from the array and start a collection.
class RootedValues {
public:
    // The vector's values are invisible to the collector, so they are copied into an array of
    // their own and that array is pinned. The destructor unpins it, also when an exception leaves
    // the sort.
    RootedValues(Engine& engine, const std::vector<Value>& values) : engine_(engine) {
        ArrayRecord* copy = NewArray(engine);
        for (std::size_t i = 0; i < values.size(); ++i) ArrayPut(engine, copy, i, values[i]);
        pin_ = PinValue(engine, Value::Array(copy));
    }
    ~RootedValues() { UnpinValue(engine_, pin_); }
    RootedValues(const RootedValues&) = delete;
    RootedValues& operator=(const RootedValues&) = delete;

private:
    Engine& engine_;
    Pin* pin_;
};

bool MayRunScripts(const std::vector<Value>& values) {
    return std::any_of(values.begin(), values.end(), [](const Value& v) { return !IsPrimitive(v); });
}

// Reduces the result by comparing, not casting: 0.5 cast to int would become 0 and lose its order.
// NaN and values that are not numbers count as equal.
int Sign(const Value& result) {
    if (result.tag == TAG_INTEGER) return result.as.integer < 0 ? -1 : (result.as.integer > 0 ? 1 : 0);
    if (result.tag == TAG_DOUBLE) return result.as.real < 0 ? -1 : (result.as.real > 0 ? 1 : 0);
    return 0;
}

std::vector<Value> SortWithFunction(Engine& engine, const std::vector<Value>& values, const Value& compare) {
    std::vector<Value> sorted = values;
    MergeSort(sorted, [&](const Value& a, const Value& b) {
        // Cell 0 is the argument count, followed by the two arguments, hence 3 cells.
        const Value cells[3] = {Value::Integer(2), a, b};
        if (CallValue(engine, nullptr, compare, 3, cells) != 1) return 0;
        return Sign(engine.lastResult);
    });
    return sorted;
}

// Undefined values last; the others by the string order of their ToString, computed once each.
std::vector<Value> SortByText(Engine& engine, const std::vector<Value>& values) {
    struct Keyed {
        std::u16string text;
        std::size_t position;
        bool undefined;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool undefined = values[i].tag == TAG_UNDEFINED;
        keyed.push_back({undefined ? std::u16string() : StringToWide(ToString(engine, values[i])), i, undefined});
    }
    // The sort moves pointers, not strings. They stay valid because keyed no longer grows.
    std::vector<const Keyed*> order;
    order.reserve(keyed.size());
    for (const Keyed& k : keyed) order.push_back(&k);
    MergeSort(order, [](const Keyed* a, const Keyed* b) {
        // If only a is undefined this gives 1 and puts a behind b; if both are, 0 keeps their
        // order.
        if (a->undefined || b->undefined) return static_cast<int>(a->undefined) - static_cast<int>(b->undefined);
        return CompareStrings(a->text, b->text);
    });
    std::vector<Value> sorted;
    sorted.reserve(values.size());
    for (const Keyed* k : order) sorted.push_back(values[k->position]);
    return sorted;
}

// Stores the sorted values at 0, 1, 2 ...; the length is kept.
void StoreSorted(Engine& engine, ArrayRecord* array, const std::vector<Value>& sorted) {
    std::vector<StoredElement> elements;
    elements.reserve(sorted.size());
    for (std::size_t k = 0; k < sorted.size(); ++k) elements.push_back({k, sorted[k]});
    // A script run during the sort may have shortened the array, and ReplaceElements restores that
    // shorter length, so the length is raised to cover all the values stored.
    const std::uint64_t length = std::max<std::uint64_t>(array->length, sorted.size());
    ReplaceElements(engine, array, elements);
    array->length = length;
}

} // namespace

void SortArray(Engine& engine, ArrayRecord* array, const Value* compare) {
    std::vector<Value> values;
    for (const StoredElement& element : StoredElements(array)) values.push_back(element.value);
    if (values.size() < 2 && compare == nullptr) {
        // A single value still moves to the front: one at index 4 of length 5 ends at 0, with the
        // length still 5.
        if (!values.empty()) StoreSorted(engine, array, values);
        return;
    }
    if (compare != nullptr) {
        // Lives until the end of the block, so the values stay reachable through the sort and the
        // store.
        RootedValues rooted(engine, values);
        StoreSorted(engine, array, SortWithFunction(engine, values, *compare));
    } else if (MayRunScripts(values)) {
        RootedValues rooted(engine, values);
        StoreSorted(engine, array, SortByText(engine, values));
    } else {
        StoreSorted(engine, array, SortByText(engine, values));
    }
}

} // namespace lumox
