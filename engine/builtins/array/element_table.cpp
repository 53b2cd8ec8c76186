/*
 * Reads an array's stored elements into a list and writes a changed list back by clearing the
 * array and putting each element again. The rewrite restores the length it found, so a caller that
 * wants another length sets it afterwards.
 */
#include "engine/builtins/array/element_table.h"

namespace lumox {

std::vector<StoredElement> StoredElements(const ArrayRecord* array) {
    std::vector<std::uint64_t> indexes;
    ArrayPresentIndexes(array, indexes);
    std::vector<StoredElement> elements;
    elements.reserve(indexes.size());
    for (const std::uint64_t index : indexes) {
        Value value;
        ArrayGet(array, index, value);
        elements.push_back({index, value});
    }
    return elements;
}

void ReplaceElements(Engine& engine, ArrayRecord* array, const std::vector<StoredElement>& elements) {
    const std::uint64_t length = array->length;
    ArrayClear(engine, array);
    for (const StoredElement& element : elements) ArrayPut(engine, array, element.index, element.value);
    array->length = length;
}

void SetArrayLength(Engine& engine, ArrayRecord* array, std::uint64_t length) {
    if (length < array->length) {
        std::vector<StoredElement> kept = StoredElements(array);
        std::size_t count = 0;
        while (count < kept.size() && kept[count].index < length) ++count;
        // Rewrites only if an element is really lost. With elements at 0 and 7, going from length
        // 10 to 8 changes just the length; going to 5 drops the one at 7.
        if (count < kept.size()) {
            kept.resize(count);
            ReplaceElements(engine, array, kept);
        }
    }
    array->length = length;
}

} // namespace lumox
