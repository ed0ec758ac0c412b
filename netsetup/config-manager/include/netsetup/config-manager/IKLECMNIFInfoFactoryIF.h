// Made by the client so that every device record is of its own class.
#pragma once

class CKLECM;
class CKLECMApi;
class CKLECMNIFInfo;

class IKLECMNIFInfoFactoryIF {
public:
    virtual CKLECMNIFInfo* CreateNIFInfo(CKLECM* manager, CKLECMApi* api) = 0;
    virtual void DestroyNIFInfo(CKLECM* manager, CKLECMApi* api, CKLECMNIFInfo* record) = 0;
    virtual ~IKLECMNIFInfoFactoryIF() = default;
};
