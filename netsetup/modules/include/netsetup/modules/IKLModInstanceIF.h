// The object a module driver makes for one module instance: it builds the instances chained
// below it, runs the instance's method, stops it and hands out its streams.
#pragma once

#include <cstdint>

class CKLModuleInstance;
class CKLModuleParamCollection;
class IKLStream;

// What the instance above reports after every packet it read: 0 accepted, 1 and 2 refused.
enum KLCM_PACKET_STATUS : int32_t {
    KLCM_PACKET_STATUS_OK = 0,
    KLCM_PACKET_STATUS_SKIP = 1,
    KLCM_PACKET_STATUS_ERROR = 2,
};

class IKLModInstanceIF {
public:
    virtual ~IKLModInstanceIF() = default;
    // By default builds one sub-instance per child record of the instance's mapping record, in
    // order; a child the creation switches refuse is left out.
    virtual void CreateInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params);
    virtual void DestroyInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) = 0;
    // The defaults raise EKLUnsupportedException naming the operation.
    virtual IKLStream* GetSendStream();
    virtual IKLStream* GetRecvStream();
    virtual void CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params) = 0;
    // Asks running work to end; called from another thread than CallMethod's.
    virtual void Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params) = 0;
    virtual void SetLastPacketStatus(KLCM_PACKET_STATUS status);
};
