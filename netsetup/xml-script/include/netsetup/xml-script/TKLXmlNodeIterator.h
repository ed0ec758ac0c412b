// Iterators over node lists; the changeable one can erase and insert through its list object.
#pragma once

#include <netsetup/xml-script/CKLXmlNodeSlots.h>

class IKLXmlNode;
class CKLXmlNodeList;

template <typename ListType, typename Position>
class TKLXmlNodeIterator {
public:
    TKLXmlNodeIterator() : m_list(nullptr), m_position() {}
    TKLXmlNodeIterator(ListType* list, Position position) : m_list(list), m_position(position) {}
    virtual ~TKLXmlNodeIterator() = default;

    virtual bool IsDone() const { return !m_list || m_position == m_list->end(); }
    virtual void Next()
    {
        if (!IsDone())
            ++m_position;
    }
    virtual IKLXmlNode* Current() const { return IsDone() ? nullptr : *m_position; }

protected:
    ListType* m_list;
    Position m_position;
};

class CKLXmlNodeIterator
    : public TKLXmlNodeIterator<CKLXmlNodeSlots, CKLXmlNodeSlots::Position> {
public:
    CKLXmlNodeIterator() : m_owner(nullptr) {}
    CKLXmlNodeIterator(CKLXmlNodeList* owner, CKLXmlNodeSlots* list, CKLXmlNodeSlots::Position position)
        : TKLXmlNodeIterator(list, position), m_owner(owner)
    {
    }
    // Runs the list's erase hook for the current node, removes it and moves to the next one.
    virtual void Erase();
    // Inserts before the current position; the node becomes current. Parents are not touched.
    virtual void Insert(IKLXmlNode* node);

private:
    CKLXmlNodeList* m_owner;
};

class CKLXmlNodeConstIterator
    : public TKLXmlNodeIterator<const CKLXmlNodeSlots, CKLXmlNodeSlots::Position> {
public:
    using TKLXmlNodeIterator::TKLXmlNodeIterator;
};
