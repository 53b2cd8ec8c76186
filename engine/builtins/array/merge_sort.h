// A stable top-down merge sort over a sequence of items with a three-way comparison that may be
// inconsistent (a script's function): it never reads out of range whatever the comparison says.
// On equal items the one from the left half is taken first.
#pragma once

#include <cstddef>
#include <vector>

namespace lumox {

template <class Item, class Compare>
void MergeSortRange(std::vector<Item>& items, std::vector<Item>& scratch, std::size_t begin, std::size_t end,
                    Compare& compare) {
    if (end - begin < 2) return;
    const std::size_t middle = begin + (end - begin) / 2;
    MergeSortRange(items, scratch, begin, middle, compare);
    MergeSortRange(items, scratch, middle, end, compare);
    std::size_t left = begin, right = middle, out = begin;
    while (left < middle && right < end) {
        scratch[out++] = compare(items[left], items[right]) > 0 ? items[right++] : items[left++];
    }
    while (left < middle) scratch[out++] = items[left++];
    while (right < end) scratch[out++] = items[right++];
    for (std::size_t i = begin; i < end; ++i) items[i] = scratch[i];
}

// compare(a, b) < 0, 0 or > 0.
template <class Item, class Compare>
void MergeSort(std::vector<Item>& items, Compare compare) {
    std::vector<Item> scratch(items.size());
    MergeSortRange(items, scratch, 0, items.size(), compare);
}

} // namespace lumox
