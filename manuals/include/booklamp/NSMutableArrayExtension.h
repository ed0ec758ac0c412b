// Inserting a run of elements into a list at one place.
#pragma once

#include <cstdint>
#include <vector>

class NSMutableArrayExtension {
public:
    NSMutableArrayExtension() = delete;

    // Nothing when `index` is past the end; otherwise `objects` go in at index, index + 1, ... in order.
    template <class T>
    static void insertObjects(std::vector<T>& receiver, const std::vector<T>& objects, std::uint32_t index)
    {
        if (index > receiver.size())
            return;
        receiver.insert(receiver.begin() + index, objects.begin(), objects.end());
    }
};
