// A fixed number of slots of reference-counted tables, most recently used first, holding one
// reference to each: the shared part of the CMap, Unicode-map and code-to-Unicode caches.
#pragma once

#include "pdf/gmem.h"

template <typename T> class MruSlots {
public:
    explicit MruSlots(int size)
        : m_size(size > 0 ? size : 1)
    {
        m_slots = static_cast<T**>(gmallocn(m_size, sizeof(T*)));
        for (int i = 0; i < m_size; ++i)
            m_slots[i] = nullptr;
    }
    ~MruSlots()
    {
        for (int i = 0; i < m_size; ++i) {
            if (m_slots[i])
                m_slots[i]->decRefCnt();
        }
        gfree(m_slots);
    }
    MruSlots(const MruSlots&) = delete;
    MruSlots& operator=(const MruSlots&) = delete;

    // The first table that matches, moved to slot 0, with one more reference for the caller; or null.
    template <typename Match> T* find(Match match)
    {
        for (int i = 0; i < m_size; ++i) {
            T* t = m_slots[i];
            if (t && match(t)) {
                for (int j = i; j > 0; --j)
                    m_slots[j] = m_slots[j - 1];
                m_slots[0] = t;
                t->incRefCnt();
                return t;
            }
        }
        return nullptr;
    }

    // The last slot's table is released; the new one enters slot 0 with the cache's reference.
    void insert(T* t)
    {
        if (m_slots[m_size - 1])
            m_slots[m_size - 1]->decRefCnt();
        for (int j = m_size - 1; j > 0; --j)
            m_slots[j] = m_slots[j - 1];
        m_slots[0] = t;
        t->incRefCnt();
    }

private:
    T** m_slots;
    int m_size;
};
