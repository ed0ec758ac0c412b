// Made by a client that wants its own device-record list; without one the manager's default list
// is used.
#pragma once

class CKLECM;
class CKLECMApi;
class CKLTargetList;

class IKLECMNIFInfoListFactoryIF {
public:
    virtual CKLTargetList* CreateNIFInfoList(CKLECM* manager, CKLECMApi* api) = 0;
    virtual void DestroyNIFInfoList(CKLECM* manager, CKLECMApi* api, CKLTargetList* list) = 0;
    virtual ~IKLECMNIFInfoListFactoryIF() = default;
};
