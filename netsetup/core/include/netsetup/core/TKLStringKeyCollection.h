// Owning list of objects that can also be found by a text key. Iteration and index access follow
// insertion order; lookup goes through an ordered map. The container deletes what it holds through
// onDelete and makes new elements through onNew(key).
#pragma once

#include <netsetup/core/TKLObjectList.h>

#include <map>

template <typename T, typename IteratorT = TKLObjectListIterator<T>, typename ConstIteratorT = TKLObjectListConstIterator<T>>
class TKLStringKeyCollectionBase {
public:
    TKLStringKeyCollectionBase() = default;
    virtual ~TKLStringKeyCollectionBase() = default;
    TKLStringKeyCollectionBase(const TKLStringKeyCollectionBase&) = delete;

    virtual T* GetAt(const char* key) const
    {
        auto found = m_map.find(CKLString(key));
        return found == m_map.end() ? nullptr : found->second;
    }
    virtual T* GetAt(int index) const
    {
        if (index < 0 || index >= GetCount())
            KL_THROW(EKLInvalidParamException, KL_STD_TAG, "KLStringKeyCollection");
        auto position = m_list.begin();
        std::advance(position, index);
        return *position;
    }
    // Replaces the map entry of an existing key without checking; both stay in the list.
    virtual T* Add(const char* key, T* element)
    {
        m_list.push_back(element);
        m_map[CKLString(key)] = element;
        ++m_changes;
        return element;
    }
    virtual int GetCount() const { return static_cast<int>(m_list.size()); }
    virtual void RemoveAt(const char* key)
    {
        auto found = m_map.find(CKLString(key));
        if (found == m_map.end())
            return;
        T* element = found->second;
        m_map.erase(found);
        m_list.remove(element);
        ++m_changes;
        onDelete(element);
    }
    virtual void RemoveAll()
    {
        std::list<T*> held;
        held.swap(m_list);
        m_map.clear();
        ++m_changes;
        for (T* element : held)
            onDelete(element);
    }
    virtual IteratorT Iterator() { return IteratorT(&m_list, m_list.begin()); }
    virtual ConstIteratorT ConstIterator() const { return ConstIteratorT(&m_list, m_list.begin()); }
    virtual TKLStringKeyCollectionBase& operator=(const TKLStringKeyCollectionBase& other)
    {
        Set(other);
        return *this;
    }
    virtual void Set(const TKLStringKeyCollectionBase& other)
    {
        if (this == &other)
            return;
        RemoveAll();
        Append(other);
    }
    // Keys both hold keep their place and get a copy of the other's element; new keys are added
    // at the end in the other's insertion order.
    virtual void Append(const TKLStringKeyCollectionBase& other)
    {
        if (this == &other)
            return;
        std::map<CKLString, T*> made;
        for (const auto& entry : other.m_map)
            made[entry.first] = onAppend(entry.first, entry.second);
        for (T* element : other.m_list) {
            for (const auto& entry : other.m_map) {
                if (entry.second != element || m_map.count(entry.first))
                    continue;
                m_map[entry.first] = made[entry.first];
                m_list.push_back(made[entry.first]);
                ++m_changes;
                made.erase(entry.first);
            }
        }
        // Copies that found no place (an element of the other listed under no key) are freed.
        for (auto& entry : made)
            if (entry.second && GetAt(entry.first) != entry.second)
                onDelete(entry.second);
    }
    virtual void Erase(IteratorT& iterator)
    {
        if (iterator.IsDone())
            return;
        typename std::list<T*>::iterator position = iterator;
        T* element = *position;
        for (auto entry = m_map.begin(); entry != m_map.end(); ++entry) {
            if (entry->second == element) {
                m_map.erase(entry);
                break;
            }
        }
        iterator.SetIterator(m_list.erase(position));
        ++m_changes;
        onDelete(element);
    }
    virtual void onDelete(T* element) = 0;
    virtual T* onAppend(const CKLString&, T* element) { return element; }

    // Changes whenever an element is added or taken away, so a caller may keep what it found
    // for as long as the count stays the same.
    unsigned long long GetChangeCount() const { return m_changes; }

protected:
    std::list<T*> m_list;
    std::map<CKLString, T*> m_map;
    unsigned long long m_changes = 0;
};

template <typename T, typename IteratorT = TKLObjectListIterator<T>, typename ConstIteratorT = TKLObjectListConstIterator<T>>
class TKLStringKeyCollection : public TKLStringKeyCollectionBase<T, IteratorT, ConstIteratorT> {
    using Base = TKLStringKeyCollectionBase<T, IteratorT, ConstIteratorT>;

public:
    using Base::Add;

    // An empty key becomes the element count in decimal; a key already stored raises
    // EKLInvalidParamException and creates nothing.
    virtual T* Add(const char* key)
    {
        CKLString name(key);
        if (name.GetLength() == 0)
            name.Int32ToString(this->GetCount());
        if (this->GetAt(static_cast<const char*>(name)))
            KL_THROW(EKLInvalidParamException, KL_STD_TAG, "KLStringKeyCollection");
        T* element = onNew(name);
        if (!element)
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLStringKeyCollection");
        return Base::Add(name, element);
    }
    T* onAppend(const CKLString& key, T* source) override
    {
        if (!source)
            KL_THROW(EKLNullObjectException, KL_STD_TAG, "KLStringKeyCollection");
        T* element = this->GetAt(static_cast<const char*>(key));
        if (!element)
            element = onNew(key);
        if (!element)
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, "KLStringKeyCollection");
        *element = *source;
        return element;
    }
    virtual T* onNew(const CKLString& key) = 0;
};
