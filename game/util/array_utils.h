#pragma once
// ArrayUtils::AddRange: grows an array by `count` entries filled from `values`, in order.
#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace hideout {

class ArrayUtils {
public:
    // `count` must equal the number of values; a mismatch is logged, the array still grows by
    // `count` and takes as many values as there are (missing ones stay default).
    template <class T, class Range>
    static void AddRange(std::vector<T>& array, int count, const Range& values) {
        if (count <= 0) return;
        const size_t have = size_t(std::distance(std::begin(values), std::end(values)));
        if (have != size_t(count))
            Log::Error(Str("ArrayUtils.AddRange: count ", count, " does not match the ", have, " values given"));
        const size_t oldSize = array.size();
        array.resize(oldSize + size_t(count));
        size_t i = oldSize;
        for (const auto& v : values) {
            if (i == array.size()) break;
            array[i++] = v;
        }
    }
    template <class T>
    static void AddRange(std::vector<T>& array, int count, std::initializer_list<T> values) {
        AddRange<T, std::initializer_list<T>>(array, count, values);
    }
};

}  // namespace hideout
