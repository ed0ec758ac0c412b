// The controller's list of local subnets; requests of a protocol instance with its subnet option
// on go out once per entry, to the entry's directed-broadcast address. No lock: a client must not
// change the list while a sending instance walks it.
#pragma once

#include <netsetup/modules/CKLSubnetInfo.h>

#include <vector>

class CKLSubnetInfoList {
public:
    CKLSubnetInfo* Add(const char* address = nullptr, const char* mask = nullptr)
    {
        m_entries.emplace_back(address, mask);
        return &m_entries.back();
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CKLSubnetInfo* GetAt(int index) const
    {
        return index < 0 || index >= GetCount() ? nullptr : &m_entries[static_cast<size_t>(index)];
    }
    void RemoveAll() { m_entries.clear(); }

private:
    std::vector<CKLSubnetInfo> m_entries;
};
