// Owning list of objects in insertion order. The container deletes what it holds through the
// concrete container's onDelete and makes new elements through its onNew; elements are copied
// with the element type's assignment. Index errors raise EKLInvalidParamException and change
// nothing. No lock: one thread at a time, or under the owner's lock.
#pragma once

#include <netsetup/core/EKLException.h>

#include <list>

// Keeps object pointers in a std::list and layers the work over it: the base list handles order,
// lookup and removal, and the derived list adds creation and copying. What a concrete container
// supplies is onNew and onDelete, through which elements are made and released. Iterators hold a
// list pointer and a position, so they must not outlive the list or the entry they stand on. While
// walking, remove through Erase, which moves the iterator on before the element goes.
template <typename T, typename ListType, typename Position>
class TKLObjectListIteratorBase {
public:
    TKLObjectListIteratorBase() : m_list(nullptr), m_position() {}
    TKLObjectListIteratorBase(ListType* list, Position position) : m_list(list), m_position(position) {}
    virtual ~TKLObjectListIteratorBase() = default;

    // The null test comes first, so a default-built iterator counts as done and Next and Current
    // never touch its position.
    virtual bool IsDone() const { return !m_list || m_position == m_list->end(); }
    virtual void Next()
    {
        if (!IsDone())
            ++m_position;
    }
    virtual T* CurrentObject() const { return Current(); }
    virtual T* Current() const { return IsDone() ? nullptr : *m_position; }
    virtual operator Position() const { return m_position; }
    virtual void SetIterator(Position position) { m_position = position; }

protected:
    ListType* m_list;
    Position m_position;
};

template <typename T>
class TKLObjectListIterator : public TKLObjectListIteratorBase<T, std::list<T*>, typename std::list<T*>::iterator> {
    using Base = TKLObjectListIteratorBase<T, std::list<T*>, typename std::list<T*>::iterator>;

public:
    using Base::Base;
};

// Only the list is const here: Current still returns a plain T*, so the elements can be changed.
template <typename T>
class TKLObjectListConstIterator
    : public TKLObjectListIteratorBase<T, const std::list<T*>, typename std::list<T*>::const_iterator> {
    using Base = TKLObjectListIteratorBase<T, const std::list<T*>, typename std::list<T*>::const_iterator>;

public:
    using Base::Base;
};

template <typename T, typename IteratorT = TKLObjectListIterator<T>, typename ConstIteratorT = TKLObjectListConstIterator<T>>
class TKLObjectListBase {
public:
    TKLObjectListBase() = default;
    // Frees the list nodes, not the elements: onDelete belongs to a derived class already
    // destroyed by now, so a concrete container must call RemoveAll in its own destructor.
    virtual ~TKLObjectListBase() = default;
    TKLObjectListBase(const TKLObjectListBase&) = delete;

    // Clamps instead of raising: with three elements, index -5 inserts at the front and 7 appends.
    virtual T* Insert(int index, T* element)
    {
        if (index < 0)
            index = 0;
        if (index >= GetCount()) {
            m_list.push_back(element);
            return element;
        }
        m_list.insert(getAt(index), element);
        return element;
    }
    virtual T* Add(T* element)
    {
        m_list.push_back(element);
        return element;
    }
    virtual int GetCount() const { return static_cast<int>(m_list.size()); }
    virtual T* GetAt(int index) const { return *getAtConst(index); }
    virtual int GetIndex(T* element) const
    {
        int index = 0;
        for (T* held : m_list) {
            // A null argument is never found, even if the list holds a null entry.
            if (held == element && element)
                return index;
            ++index;
        }
        return -1;
    }
    virtual T* operator[](int index) const { return GetAt(index); }
    virtual void RemoveAt(int index)
    {
        T* element = *getAt(index);
        // Takes out every entry equal to this pointer, so none is left dangling after onDelete.
        m_list.remove(element);
        onDelete(element);
    }
    virtual void RemoveAll()
    {
        std::list<T*> held;
        // The list is already empty when onDelete first runs, so a callback that looks at it meets
        // no deleted element.
        held.swap(m_list);
        for (T* element : held)
            onDelete(element);
    }
    virtual IteratorT Iterator() { return IteratorT(&m_list, m_list.begin()); }
    virtual ConstIteratorT ConstIterator() const { return ConstIteratorT(&m_list, m_list.begin()); }
    virtual TKLObjectListBase& operator=(const TKLObjectListBase& other)
    {
        Set(other);
        return *this;
    }
    virtual void Set(const TKLObjectListBase& other)
    {
        // Without this test, self-assignment would delete the elements before copying them.
        if (this == &other)
            return;
        RemoveAll();
        Append(other);
    }
    virtual void Append(const TKLObjectListBase& other)
    {
        // Collecting the copies apart lets a list be appended to itself: A, B becomes A, B, A', B'
        // and the loop still ends.
        std::list<T*> copies;
        for (T* element : other.m_list)
            copies.push_back(onAppend(element));
        m_list.splice(m_list.end(), copies);
    }
    virtual void Change(int a, int b)
    {
        // Both indexes are checked before the swap, so a bad one leaves the order as it was.
        auto first = getAt(a);
        auto second = getAt(b);
        std::swap(*first, *second);
    }
    virtual void Erase(IteratorT& iterator)
    {
        if (iterator.IsDone())
            return;
        typename std::list<T*>::iterator position = iterator;
        T* element = *position;
        // The iterator now stands on the successor: erasing B from A, B, C leaves it on C, and a
        // further Next would skip C.
        iterator.SetIterator(m_list.erase(position));
        onDelete(element);
    }
    virtual void onDelete(T* element) = 0;
    virtual T* onAppend(T* element) { return element; }

protected:
    virtual typename std::list<T*>::iterator getAt(int index)
    {
        if (index < 0 || index >= GetCount())
            KL_THROW(EKLInvalidParamException, KL_STD_TAG, "KLObjectList");
        // Walks from the front, so a loop over indexes costs quadratic time; iterators avoid that.
        auto position = m_list.begin();
        std::advance(position, index);
        return position;
    }
    typename std::list<T*>::const_iterator getAtConst(int index) const
    {
        if (index < 0 || index >= GetCount())
            KL_THROW(EKLInvalidParamException, KL_STD_TAG, "KLObjectList");
        auto position = m_list.begin();
        std::advance(position, index);
        return position;
    }

    std::list<T*> m_list;
};

template <typename T, typename IteratorT = TKLObjectListIterator<T>, typename ConstIteratorT = TKLObjectListConstIterator<T>>
class TKLObjectList : public TKLObjectListBase<T, IteratorT, ConstIteratorT> {
    using Base = TKLObjectListBase<T, IteratorT, ConstIteratorT>;

public:
    using Base::Add;
    using Base::Insert;

    // Gives the receiving list its own object, so each list can delete what it holds.
    T* onAppend(T* source) override
    {
        if (!source)
            KL_THROW(EKLNullObjectException, KL_STD_TAG, "KLObjectList");
        T* element = onNew();
        if (!element)
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLObjectList");
        *element = *source;
        return element;
    }
    virtual T* Insert(int index)
    {
        T* element = onNew();
        if (!element)
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLObjectList");
        return Base::Insert(index, element);
    }
    virtual T* Add()
    {
        T* element = onNew();
        if (!element)
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLObjectList");
        return Base::Add(element);
    }
    virtual T* onNew() = 0;
};
