// Converts between the configuration service's config-data XML and a device record's tree. The
// client registers implementations by name with the configuration manager.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class CKLECMNIFInfo;
class CKLXmlDocument;
class IKLStream;

enum _QOSV_OPERATION : int32_t {
    QOSV_OPERATION_GET_DATA = 0,
    QOSV_OPERATION_SET_DATA = 1,
};

class IQOSVXMLConverterIF {
public:
    virtual CKLString GetMACAddress(IKLStream& stream) const = 0;
    virtual CKLString GetMACAddress(CKLXmlDocument& document) const = 0;
    // Merges returned config-data into the record's tree.
    virtual _KLECM_RESULT CreatePropertyTree(IKLStream& stream, CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE type,
                                             _KLECM_COMMAND command, _QOSV_OPERATION operation) const = 0;
    virtual _KLECM_RESULT CreatePropertyTree(CKLXmlDocument& document, CKLECMNIFInfo& record,
                                             _KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                             _QOSV_OPERATION operation) const = 0;
    // Replaces the stream's content with the config-data that SetData sends for the command.
    virtual _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo& record, IKLStream& stream, _KLECM_CONNECT_TYPE type,
                                              _KLECM_COMMAND command) const = 0;
    virtual _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo& record, CKLXmlDocument& document,
                                              _KLECM_CONNECT_TYPE type, _KLECM_COMMAND command) const = 0;
    virtual ~IQOSVXMLConverterIF() = default;
};
