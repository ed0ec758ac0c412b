// Converts between the SOAP configuration service's config-data XML and a device record's tree.
// The client registers implementations by name with the configuration manager.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class CKLECMNIFInfo;
class IKLStream;

enum _QOSV_OPERATION : int32_t {
    QOSV_OPERATION_GET_DATA = 0,
    QOSV_OPERATION_SET_DATA = 1,
};

class IQOSVXMLConverterIF {
public:
    virtual ~IQOSVXMLConverterIF() = default;
    virtual _KLECM_RESULT CreatePropertyTree(IKLStream* stream, CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type,
                                             _KLECM_COMMAND command, _QOSV_OPERATION operation) = 0;
    virtual _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo* record, IKLStream* stream, _KLECM_CONNECT_TYPE type,
                                              _KLECM_COMMAND command) = 0;
};
