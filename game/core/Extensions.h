#pragma once

#include <algorithm>
#include <queue>
#include <span>
#include <vector>

#include "engine/math/Random.h"

namespace tidepool::core::Extensions {

// The one error the pickers log, in one place.
void LogNoItemToPick();

// A uniformly random entry of the list, taken out of it when shouldItemBeRemoved. An empty list logs
// "PickRandom() --> There is no item in the list!" and gives the type's default value (null, 0, the first
// enumerator).
template <class T>
T PickRandom(std::vector<T>& itemList, engine::RandomSource& random, bool shouldItemBeRemoved) {
    if (itemList.empty()) {
        LogNoItemToPick();
        return T{};
    }
    const int index = random.Range(0, static_cast<int>(itemList.size()));
    T item = itemList[static_cast<size_t>(index)];
    if (shouldItemBeRemoved) itemList.erase(itemList.begin() + index);
    return item;
}

template <class T>
T PickRandom(const std::vector<T>& itemList, engine::RandomSource& random) {
    if (itemList.empty()) {
        LogNoItemToPick();
        return T{};
    }
    return itemList[static_cast<size_t>(random.Range(0, static_cast<int>(itemList.size())))];
}

// Refills an empty working list from the original, in order, then drops from it the first occurrence of
// each excluded item. A working list that still holds items is left alone.
template <class T>
void RefillNoneRepeatingListIfItIsEmpty(const std::vector<T>& originalList, std::vector<T>& tempList,
                                        std::span<const T> excludedItemsForRefill) {
    if (!tempList.empty()) return;
    tempList.assign(originalList.begin(), originalList.end());
    for (const T& excluded : excludedItemsForRefill) {
        auto it = std::find(tempList.begin(), tempList.end(), excluded);
        if (it != tempList.end()) tempList.erase(it);
    }
}

// Draws without repetition: every item of the original once before any comes again. tempList is the
// caller's working list, kept between calls.
template <class T>
T PickRandomNoRepeat(const std::vector<T>& originalList, std::vector<T>& tempList,
                     engine::RandomSource& random, std::span<const T> excludedItemsForRefill = {}) {
    RefillNoneRepeatingListIfItIsEmpty(originalList, tempList, excludedItemsForRefill);
    return PickRandom(tempList, random, true);
}

template <class T, class Range>
void AddRange(std::queue<T>& queue, const Range& items) {
    for (const auto& item : items) queue.push(item);
}

}  // namespace tidepool::core::Extensions
