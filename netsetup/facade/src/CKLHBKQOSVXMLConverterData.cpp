// Configuration-data converter: GetData replies into the record, SetData requests from it.
#include <netsetup/facade/CKLHBKQOSVXMLConverter.h>

#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/facade/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

// The parameters have no names, so the input is not read and a stream keeps its position. Both
// forms answer with an empty string for whatever they are given.
CKLString CKLHBKQOSVXMLConverter::GetMACAddress(IKLStream&) const { return CKLString(); }
CKLString CKLHBKQOSVXMLConverter::GetMACAddress(CKLXmlDocument&) const { return CKLString(); }
_KLECM_RESULT CKLHBKQOSVXMLConverter::CreatePropertyTree(IKLStream&, CKLECMNIFInfo&, _KLECM_CONNECT_TYPE, _KLECM_COMMAND,
                                                         _QOSV_OPERATION) const
{
    // The record is not touched, so its earlier values remain. The result is what tells the caller
    // that nothing was converted, so it has to be checked before the record is used.
    return KLECM_RESULT_NOT_SUPPORTED;
}
_KLECM_RESULT CKLHBKQOSVXMLConverter::CreatePropertyTree(CKLXmlDocument&, CKLECMNIFInfo&, _KLECM_CONNECT_TYPE,
                                                         _KLECM_COMMAND, _QOSV_OPERATION) const
{
    return KLECM_RESULT_NOT_SUPPORTED;
}
_KLECM_RESULT CKLHBKQOSVXMLConverter::CreateDeviceInfoXML(CKLECMNIFInfo&, IKLStream&, _KLECM_CONNECT_TYPE,
                                                          _KLECM_COMMAND) const
{
    // Nothing is written to the output stream, and the document form below leaves its document
    // alone in the same way.
    return KLECM_RESULT_NOT_SUPPORTED;
}
_KLECM_RESULT CKLHBKQOSVXMLConverter::CreateDeviceInfoXML(CKLECMNIFInfo&, CKLXmlDocument&, _KLECM_CONNECT_TYPE,
                                                          _KLECM_COMMAND) const
{
    return KLECM_RESULT_NOT_SUPPORTED;
}
// The string keeps what the caller had in it; it is not cleared. There is no result to show this.
void CKLHBKQOSVXMLConverter::GetData(const CKLXmlElement&, const char*, CKLString&) {}
// This and the following marge methods accept their input and leave the record unchanged, whatever
// command or operation comes with it.
void CKLHBKQOSVXMLConverter::margeProperty(const CKLXmlElement&, CKLECMNIFInfo&, _KLECM_CONNECT_TYPE, _KLECM_COMMAND,
                                           _QOSV_OPERATION) const {}
void CKLHBKQOSVXMLConverter::margeNWDataInfo(const CKLXmlElement&, CKLECMNIFInfo&, _KLECM_COMMAND) const {}
void CKLHBKQOSVXMLConverter::margeWLANDataInfo(const CKLXmlElement&, CKLECMNIFInfo&) const {}
void CKLHBKQOSVXMLConverter::margeSSIDScan(const CKLXmlElement&, CKLECMNIFInfo&, _QOSV_OPERATION) const {}
void CKLHBKQOSVXMLConverter::margeSSIDList(const CKLXmlElement&, CKLECMNIFInfo&) const {}
void CKLHBKQOSVXMLConverter::margeAuthenticationDataInfo(const CKLXmlElement&, CKLECMNIFInfo&, _QOSV_OPERATION) const {}
void CKLHBKQOSVXMLConverter::margeStorageDataInfo(const CKLXmlElement&, CKLECMNIFInfo&) const {}
void CKLHBKQOSVXMLConverter::margeDiagnosisDataInfo(const CKLXmlElement&, CKLECMNIFInfo&) const {}
// The request string is neither cleared nor filled, so a caller sees its own earlier content.
void CKLHBKQOSVXMLConverter::buildRequest(CKLECMNIFInfo&, _KLECM_COMMAND, CKLString&) const {}
