// Converts between the configuration service's config-data documents and a device record's
// property tree, for the USB end point "IJCPv1:USB": a GetData reply (or the reply to a SetData)
// merges into the record, followed by the fixed properties of the record's hardware type; a
// SetData request is built from the record's modified properties.
//
// The fixed-property table is loaded by Initialize and read without a lock by the records'
// command threads; the communication manager initialises the converter before any command and
// terminates it after them. Conversions keep no state of their own.
#pragma once

#include <netsetup/config-manager/IQOSVXMLConverterIF.h>
#include <netsetup/managers/CHBKManagerBase.h>

#include <map>

class CKLECMNIFInfo;
class CKLProperty;
class CKLXmlElement;

struct _KLHBK_FIX_PROPERTY_INFO {
    uint32_t dataType;
    CKLString value;
};

// Hardware type (0 the default set) -> property path -> command -> value.
using KLHBKFixPropertyTable = std::map<uint32_t, std::map<CKLString, std::map<int32_t, _KLHBK_FIX_PROPERTY_INFO>>>;

struct _KLHBK_SSID_INFO {
    uint32_t wlanType;
    CKLString ssid;
    uint8_t channel;
    uint8_t securityType;
    int32_t signalLevel;
};

class CKLHBKQOSVXMLConverter : public CHBKManagerBase, public IQOSVXMLConverterIF {
public:
    // Most members of an SSID list that one reply may bring; the rest are not merged.
    static constexpr int kMaxSSIDListMembers = 1024;

    CKLHBKQOSVXMLConverter() = default;
    ~CKLHBKQOSVXMLConverter() override;

    // (Re)loads the fixed-property table; fails by exception only.
    virtual void Initialize(IHBKFacadeIF* facade, const CKLXmlElement* element);
    virtual void Terminate();

    CKLString GetMACAddress(IKLStream& stream) const override;
    CKLString GetMACAddress(CKLXmlDocument& document) const override;
    _KLECM_RESULT CreatePropertyTree(IKLStream& stream, CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE type,
                                     _KLECM_COMMAND command, _QOSV_OPERATION operation) const override;
    _KLECM_RESULT CreatePropertyTree(CKLXmlDocument& document, CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE type,
                                     _KLECM_COMMAND command, _QOSV_OPERATION operation) const override;
    _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo& record, IKLStream& stream, _KLECM_CONNECT_TYPE type,
                                      _KLECM_COMMAND command) const override;
    _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo& record, CKLXmlDocument& document, _KLECM_CONNECT_TYPE type,
                                      _KLECM_COMMAND command) const override;

    // The text of the "d" element at the path; throws 4 for a null path, 1 when nothing is there.
    static void GetData(const CKLXmlElement& element, const char* path, CKLString& out);
    // The record's property at the key, made when absent; throws 4 for a null key, 15 when it
    // cannot be made.
    static CKLProperty* GetNIFInfoProperty(CKLECMNIFInfo& record, const char* key);

    const KLHBKFixPropertyTable& GetFixPropertyTable() const { return m_fixProperties; }
    static CKLString FixPropertyNamespaceURI();

    virtual void loadQOSVFixPropertyInfoXML(const char* basePath, const KLXmlFileInfoList& files);
    virtual void analyzeFixPropertyInfo(CKLXmlDocument& document, KLHBKFixPropertyTable& table);
    virtual void margeFixProperty(CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                  _QOSV_OPERATION operation) const;
    virtual void margeFixPropertyByHardwareType(CKLECMNIFInfo& record, uint32_t hardwareType,
                                                _KLECM_COMMAND command) const;

protected:
    virtual void margeProperty(const CKLXmlElement& root, CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE type,
                               _KLECM_COMMAND command, _QOSV_OPERATION operation) const;
    virtual void margeNWDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record, _KLECM_COMMAND command) const;
    virtual void margeWLANDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record) const;
    virtual void margeSSIDScan(const CKLXmlElement& root, CKLECMNIFInfo& record, _QOSV_OPERATION operation) const;
    virtual void margeSSIDList(const CKLXmlElement& root, CKLECMNIFInfo& record) const;
    virtual void margeAuthenticationDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record,
                                             _QOSV_OPERATION operation) const;
    virtual void margeStorageDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record) const;
    virtual void margeDiagnosisDataInfo(const CKLXmlElement& root, CKLECMNIFInfo& record) const;

    virtual void analyzeFixPropertyInfoElement(const CKLXmlElement& root, KLHBKFixPropertyTable& table);
    virtual void analyzeFixPropertySetElement(const CKLXmlElement& set, KLHBKFixPropertyTable& table);
    virtual void analyzePropertyElement(const CKLXmlElement& property,
                                        std::map<CKLString, std::map<int32_t, _KLHBK_FIX_PROPERTY_INFO>>& paths);

    // The write side: the whole request into the open stream; throws 3 for a command without one.
    virtual void addDataElement(CKLECMNIFInfo& record, IKLStream& stream, _KLECM_COMMAND command) const;
    virtual bool isModifyNWDataInfo(CKLECMNIFInfo& record) const;
    virtual bool isModifyWLANDataInfo(CKLECMNIFInfo& record) const;
    virtual bool isModifyStorageDataInfo(CKLECMNIFInfo& record) const;
    virtual void addNWDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const;
    virtual void addWLANDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const;
    virtual void addStorageDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const;
    virtual void addDiagnosisDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const;
    virtual void addSSIDScanElement(CKLECMNIFInfo& record, IKLStream& stream) const;
    virtual void addAuthenticationDataInfoElement(CKLECMNIFInfo& record, IKLStream& stream) const;

private:
    KLHBKFixPropertyTable m_fixProperties;
};
