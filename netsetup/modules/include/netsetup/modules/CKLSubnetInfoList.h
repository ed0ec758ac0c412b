// The controller's list of local subnets; requests of a protocol instance with its subnet option
// on go out once per entry, to the entry's directed-broadcast address. The list owns its entries
// and has no lock: a client must not change it while a sending instance walks it.
#pragma once

#include <netsetup/core/TKLObjectList.h>
#include <netsetup/modules/CKLSubnetInfo.h>

using CKLSubnetInfoIterator = TKLObjectListIterator<CKLSubnetInfo>;
using CKLSubnetInfoConstIterator = TKLObjectListConstIterator<CKLSubnetInfo>;

class CKLSubnetInfoList : public TKLObjectList<CKLSubnetInfo, CKLSubnetInfoIterator, CKLSubnetInfoConstIterator> {
    using Base = TKLObjectList<CKLSubnetInfo, CKLSubnetInfoIterator, CKLSubnetInfoConstIterator>;

public:
    CKLSubnetInfoList() = default;
    ~CKLSubnetInfoList() override { RemoveAll(); }
    // Copies of the other list's entries replace this list's.
    CKLSubnetInfoList& operator=(const CKLSubnetInfoList& other)
    {
        Set(other);
        return *this;
    }
    using Base::Add;
    // Appends an entry with the given texts.
    CKLSubnetInfo* Add(const char* address, const char* mask)
    {
        CKLSubnetInfo* entry = Add();
        entry->SetIPAddressString(address);
        entry->SetSubnetMaskString(mask);
        return entry;
    }

protected:
    CKLSubnetInfo* onNew() override { return new CKLSubnetInfo(); }
    void onDelete(CKLSubnetInfo* entry) override { delete entry; }
};
