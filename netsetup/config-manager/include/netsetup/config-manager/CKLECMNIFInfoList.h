// The device-record list the manager uses when the client brings no list factory.
#pragma once

#include <netsetup/modules/CKLTargetList.h>

class CKLECMNIFInfoList : public CKLTargetList {
public:
    explicit CKLECMNIFInfoList(CKLCMApi* api = nullptr) : CKLTargetList(api) {}
    ~CKLECMNIFInfoList() override = default;
};
