// The nodes of a list in order. The first few are held in place, so the lists of most elements
// never allocate; positions are indexes, so a walk survives nodes appended behind it.
#pragma once

#include <cstddef>
#include <cstdint>

class IKLXmlNode;

class CKLXmlNodeSlots {
public:
    // A place in the slots, as the node iterators step through them.
    struct Position {
        const CKLXmlNodeSlots* slots = nullptr;
        size_t index = 0;

        IKLXmlNode* operator*() const { return slots->m_data[index]; }
        Position& operator++()
        {
            ++index;
            return *this;
        }
        bool operator==(const Position& other) const { return index == other.index; }
    };

    CKLXmlNodeSlots() = default;
    ~CKLXmlNodeSlots();
    CKLXmlNodeSlots(const CKLXmlNodeSlots&) = delete;
    CKLXmlNodeSlots& operator=(const CKLXmlNodeSlots&) = delete;

    size_t size() const { return m_size; }
    IKLXmlNode* operator[](size_t index) const { return m_data[index]; }
    IKLXmlNode*& operator[](size_t index) { return m_data[index]; }
    Position begin() const { return {this, 0}; }
    Position end() const { return {this, m_size}; }
    // The index of `node`, or size() when it is not held.
    size_t find(const IKLXmlNode* node) const;

    void push_back(IKLXmlNode* node) { insert(m_size, node); }
    void insert(size_t index, IKLXmlNode* node);
    void erase(size_t index);
    // Hands every node to `empty`, leaving these slots empty.
    void moveTo(CKLXmlNodeSlots& empty);

private:
    static constexpr uint32_t kLocal = 4;

    IKLXmlNode* m_local[kLocal];
    IKLXmlNode** m_data = m_local;
    uint32_t m_size = 0;
    uint32_t m_capacity = kLocal;
};
