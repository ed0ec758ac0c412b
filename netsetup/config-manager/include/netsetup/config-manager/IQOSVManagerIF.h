// The configuration service's client manager: XML converters by name, and end points made on
// request.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class CKLXmlElement;
class IQOSVConnectionIF;
class IQOSVEndPointIF;
class IQOSVXMLConverterIF;

class IQOSVManagerIF {
public:
    virtual CKLString GetManagerName() const = 0;
    virtual _KLECM_RESULT Initialize(const CKLXmlElement* configuration) = 0;
    virtual void Terminate() = 0;
    virtual _KLECM_RESULT SetXMLConverter(const char* name, const IQOSVXMLConverterIF* converter) = 0;
    virtual const IQOSVXMLConverterIF* GetXMLConverter(const char* name) const = 0;
    // Null on any failure; the caller releases the end point with Destroy.
    virtual IQOSVEndPointIF* CreateEndPoint(const char* endPointName, IQOSVConnectionIF* connection,
                                            const char* converterName) = 0;
    virtual ~IQOSVManagerIF() = default;
};
