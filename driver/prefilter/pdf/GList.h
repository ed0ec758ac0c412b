// A growable list of untyped pointers; it owns its array, never the items.
#pragma once

class GList {
public:
    GList();
    ~GList();
    GList(const GList&) = delete;
    GList& operator=(const GList&) = delete;

    // Gives the new length.
    int append(void* item);
    int getLength() const { return m_length; }
    // Null outside 0..length-1.
    void* get(int index) const { return index >= 0 && index < m_length ? m_items[index] : nullptr; }

private:
    void** m_items;
    int m_size = 8;
    int m_length = 0;
};
