// The configuration service's SOAP messages: request building and response analysis.
#include <netsetup/config-manager/CQOSVOperation.h>

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/config-manager/IQOSVBindingProtocolIF.h>
#include <netsetup/config-manager/IQOSVConnectionIF.h>
#include <netsetup/config-manager/IQOSVEndPointIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLGUIDUtility.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLXMLUtility.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <cstring>

namespace {

constexpr int kPiece = 2048;
// Groups and lists deeper than this in returned data are refused rather than walked.
constexpr int kMaxReturnDepth = 64;

void write(IKLStream& stream, const CKLString& text)
{
    stream.Write(reinterpret_cast<const unsigned char*>(static_cast<const char*>(text)), text.GetLength());
}

void writeTag(IKLStream& stream, _KL_XML_TAGTYPE kind, const char* name, const char* prefix)
{
    CKLString tag;
    CQOSVWECDataUtility::MakeXMLElementTag(tag, kind, name, prefix);
    write(stream, tag);
}

// Element children of `parent` in document order.
template <typename Visit> void forEachChildElement(const CKLXmlElement& parent, Visit&& visit)
{
    const CKLXmlNodeList* children = parent.GetChildNodes();
    if (!children)
        return;
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
        const IKLXmlNode* node = it.Current();
        if (node && node->GetNodeType() == KL_XML_ELEMENT_NODE)
            visit(static_cast<const CKLXmlElement&>(*node));
    }
}

bool is(const CKLXmlElement& element, const char* localName, const CKLString& uri)
{
    return CKLXMLUtility::ValidateXMLElement(element, localName, uri);
}

[[noreturn]] void fail(_KLECM_RESULT result) { throw result; }

CKLString joined(CKLString head, const char* tail)
{
    head += tail;
    return head;
}

} // namespace

CKLString CQOSVOperation::SOAPEnvelopeNamespace() { return CKLString("http://www.w3.org/2003/05/soap-envelope"); }

CKLString CQOSVOperation::WSANamespace() { return CKLString("http://schemas.xmlsoap.org/ws/2004/08/addressing"); }

CKLString CQOSVOperation::ConfigNamespace() { return CKLECMDummyProbe::NamespaceURI("/ws/2008/07/config"); }

CKLString CQOSVOperation::ConfigDataIJCPNamespace()
{
    return CKLECMDummyProbe::NamespaceURI("/ws/2008/07/config-data/ijcp");
}

_KLECM_RESULT CQOSVOperation::GetData(IQOSVEndPointIF& endPoint, const std::list<CKLString>& names, IKLStream& out,
                                      bool& fault)
{
    return run(endPoint, QOSV_OPERATION_GET_DATA, &names, out, fault);
}

_KLECM_RESULT CQOSVOperation::SetData(IQOSVEndPointIF& endPoint, IKLStream& data, bool& fault)
{
    return run(endPoint, QOSV_OPERATION_SET_DATA, nullptr, data, fault);
}

_KLECM_RESULT CQOSVOperation::run(IQOSVEndPointIF& endPoint, _QOSV_OPERATION operation,
                                  const std::list<CKLString>* names, IKLStream& data, bool& fault)
{
    try {
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            return KLECM_RESULT_UNEXPECTED_ERROR;
        makeWSAInfo(endPoint, operation);
        clearSOAPFaultInfo(fault);
        if (names && names->empty())
            return KLECM_RESULT_INVALID_PARAMETER;
        m_names = names;
        m_data = &data;
        struct Forget {
            CQOSVOperation& self;
            ~Forget()
            {
                self.m_names = nullptr;
                self.m_data = nullptr;
            }
        } forget{*this};
        executeOperation(endPoint, operation, fault);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

void CQOSVOperation::makeWSAInfo(IQOSVEndPointIF& endPoint, _QOSV_OPERATION operation)
{
    m_addressing = false;
    m_to.Clear();
    m_action.Clear();
    m_messageID.Clear();
    IQOSVBindingProtocolIF* binding = endPoint.GetBindingProtocol();
    if (!binding || !binding->IsSupportWSAMessaging())
        return;
    IQOSVConnectionIF* connection = endPoint.GetConnection();
    if (!connection)
        fail(KLECM_RESULT_INVALID_PARAMETER);
    CKLString to("http://");
    to += connection->GetWSAToHostName();
    to += "/Norvo_WS_Config";
    CKLString action = ConfigNamespace();
    if (operation == QOSV_OPERATION_GET_DATA)
        action += "/GetData";
    else if (operation == QOSV_OPERATION_SET_DATA)
        action += "/SetData";
    else
        fail(KLECM_RESULT_INVALID_PARAMETER);
    m_to = to;
    m_action = action;
    m_messageID = "urn:uuid:";
    m_messageID += CKLGUIDUtility::CreateGuidString(false, true);
    m_addressing = true;
}

void CQOSVOperation::clearSOAPFaultInfo(bool& fault)
{
    fault = false;
    m_fault = false;
    m_faultCode.Clear();
    m_faultSubCode.Clear();
}

void CQOSVOperation::executeOperation(IQOSVEndPointIF& endPoint, _QOSV_OPERATION operation, bool& fault)
{
    CKLMemoryStream request;
    CKLMemoryStream response;
    makeSOAPRequestMessage(operation, request);
    const char* requestName = operation == QOSV_OPERATION_GET_DATA   ? "GetDataRequest.xml"
                              : operation == QOSV_OPERATION_SET_DATA ? "SetDataRequest.xml"
                                                                     : "UnknownRequest.xml";
    CKLXMLUtility::OutputDebugStream(request, requestName, "SOAP", false);
    IQOSVBindingProtocolIF* binding = endPoint.GetBindingProtocol();
    if (!binding)
        fail(KLECM_RESULT_INTERNAL_ERROR);
    bool framingFault = false;
    _KLECM_RESULT result = binding->ExecuteOperation(endPoint, request, response, framingFault);
    if (result != KLECM_RESULT_SUCCESS)
        fail(result);
    const char* responseName = operation == QOSV_OPERATION_GET_DATA   ? "GetDataResponse.xml"
                               : operation == QOSV_OPERATION_SET_DATA ? "SetDataResponse.xml"
                                                                      : "UnknownResponse.xml";
    CKLXMLUtility::OutputDebugStream(response, responseName, "SOAP", false);
    analyzeSOAPResponseMessage(operation, response);
    fault = IsSOAPFault();
}

void CQOSVOperation::makeSOAPRequestMessage(_QOSV_OPERATION operation, IKLStream& request)
{
    request.Clear();
    request.Open(KL_OPEN_MODE_READWRITE_NEW);
    addXMLDeclaration(request);
    addSOAPEnvelopeElement(operation, request);
    request.Close();
}

void CQOSVOperation::addXMLDeclaration(IKLStream& request)
{
    write(request, CKLString("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
}

void CQOSVOperation::addSOAPEnvelopeElement(_QOSV_OPERATION operation, IKLStream& request)
{
    CKLString start;
    CQOSVWECDataUtility::MakeXMLElementTag(start, KL_XML_TAGTYPE_START_NOCLOSE, "Envelope", "soap");
    auto declare = [&](const CKLString& uri, const char* prefix) {
        CKLString declaration;
        CQOSVWECDataUtility::MakeXMLNamespaceDeclaration(declaration, uri, prefix);
        start += declaration;
    };
    declare(SOAPEnvelopeNamespace(), "soap");
    if (m_addressing)
        declare(WSANamespace(), "wsa");
    declare(ConfigNamespace(), "wec");
    declare(ConfigDataIJCPNamespace(), "ijcp");
    start += ">";
    write(request, start);
    if (m_addressing)
        addSOAPHeaderElement(request);
    addSOAPBodyElement(operation, request);
    writeTag(request, KL_XML_TAGTYPE_CLOSE, "Envelope", "soap");
}

void CQOSVOperation::addSOAPHeaderElement(IKLStream& request)
{
    writeTag(request, KL_XML_TAGTYPE_START, "Header", "soap");
    addWSAElements(request);
    writeTag(request, KL_XML_TAGTYPE_CLOSE, "Header", "soap");
}

void CQOSVOperation::addWSAElements(IKLStream& request)
{
    const std::pair<const char*, const CKLString*> blocks[] = {
        {"To", &m_to}, {"Action", &m_action}, {"MessageID", &m_messageID}};
    for (const auto& [name, value] : blocks) {
        writeTag(request, KL_XML_TAGTYPE_START, name, "wsa");
        write(request, *value);
        writeTag(request, KL_XML_TAGTYPE_CLOSE, name, "wsa");
    }
}

void CQOSVOperation::addSOAPBodyElement(_QOSV_OPERATION operation, IKLStream& request)
{
    writeTag(request, KL_XML_TAGTYPE_START, "Body", "soap");
    if (operation == QOSV_OPERATION_GET_DATA)
        addGetDataRequestMessage(request);
    else if (operation == QOSV_OPERATION_SET_DATA)
        addSetDataRequestMessage(request);
    else
        fail(KLECM_RESULT_INTERNAL_ERROR);
    writeTag(request, KL_XML_TAGTYPE_CLOSE, "Body", "soap");
}

void CQOSVOperation::addGetDataRequestMessage(IKLStream& request)
{
    if (!m_names)
        fail(KLECM_RESULT_INTERNAL_ERROR);
    writeTag(request, KL_XML_TAGTYPE_START, "GetDataRequest", "wec");
    writeTag(request, KL_XML_TAGTYPE_START, "RequestedDataSet", "wec");
    for (const CKLString& name : *m_names) {
        if (name.GetLength() == 0)
            fail(KLECM_RESULT_INTERNAL_ERROR);
        CKLString node;
        CQOSVWECDataUtility::MakeNodeName(node, name, "ijcp");
        // A name is text of the document, escaped as the ids of the data sets are.
        CKLString escaped;
        CQOSVWECDataUtility::ConvertPredefinedEntities(node, escaped);
        writeTag(request, KL_XML_TAGTYPE_START, "Name", "wec");
        write(request, escaped);
        writeTag(request, KL_XML_TAGTYPE_CLOSE, "Name", "wec");
    }
    writeTag(request, KL_XML_TAGTYPE_CLOSE, "RequestedDataSet", "wec");
    writeTag(request, KL_XML_TAGTYPE_CLOSE, "GetDataRequest", "wec");
}

void CQOSVOperation::addSetDataRequestMessage(IKLStream& request)
{
    if (!m_data)
        fail(KLECM_RESULT_INTERNAL_ERROR);
    writeTag(request, KL_XML_TAGTYPE_START, "SetDataRequest", "wec");
    // An empty memory stream has nothing to read and refuses the attempt.
    bool empty = m_data->GetDataLength() == 0;
    m_data->Open(KL_OPEN_MODE_READ);
    unsigned char piece[kPiece];
    while (!empty) {
        int got = m_data->Read(piece, kPiece);
        if (got <= 0)
            break;
        request.Write(piece, got);
    }
    m_data->Close();
    writeTag(request, KL_XML_TAGTYPE_CLOSE, "SetDataRequest", "wec");
}

void CQOSVOperation::analyzeSOAPResponseMessage(_QOSV_OPERATION operation, IKLStream& response)
{
    if (response.GetDataLength() == 0 || response.GetDataLength() > kMaxResponseBytes)
        fail(KLECM_RESULT_XML_ERROR);
    // A device has no business sending a document type: its declarations are refused, not skipped.
    if (CKLXMLUtility::HasDocumentTypeDeclaration(response))
        fail(KLECM_RESULT_XML_ERROR);
    CKLXmlDocument document;
    document.Load(response);
    const CKLXmlElement* root = document.GetRootElement();
    if (!CKLXMLUtility::ValidateXMLDeclaration(document) || !root ||
        !is(*root, "Envelope", SOAPEnvelopeNamespace()))
        fail(KLECM_RESULT_XML_ERROR);
    analyzeSOAPEnvelopeElement(operation, *root);
}

void CQOSVOperation::analyzeSOAPEnvelopeElement(_QOSV_OPERATION operation, const CKLXmlElement& envelope)
{
    const CKLString soap = SOAPEnvelopeNamespace();
    bool header = false;
    bool body = false;
    forEachChildElement(envelope, [&](const CKLXmlElement& child) {
        if (is(child, "Header", soap)) {
            if (header || body)
                fail(KLECM_RESULT_XML_ERROR);
            header = true;
            analyzeSOAPHeaderElement(operation, child);
        } else if (is(child, "Body", soap)) {
            if (body)
                fail(KLECM_RESULT_XML_ERROR);
            body = true;
            analyzeSOAPBodyElement(operation, child);
        }
    });
    if (!body || (m_addressing && !header))
        fail(KLECM_RESULT_XML_ERROR);
}

void CQOSVOperation::analyzeSOAPHeaderElement(_QOSV_OPERATION operation, const CKLXmlElement& header)
{
    if (m_addressing)
        analyzeWSAElements(operation, header);
}

void CQOSVOperation::analyzeWSAElements(_QOSV_OPERATION operation, const CKLXmlElement& header)
{
    const CKLString wsa = WSANamespace();
    CKLString expected = operation == QOSV_OPERATION_GET_DATA   ? joined(ConfigNamespace(), "/GetDataResponse")
                         : operation == QOSV_OPERATION_SET_DATA ? joined(ConfigNamespace(), "/SetDataResponse")
                                                                : CKLString("Unknown");
    bool to = false;
    bool action = false;
    bool relatesTo = false;
    forEachChildElement(header, [&](const CKLXmlElement& child) {
        auto once = [&](bool& seen) {
            if (seen)
                fail(KLECM_RESULT_XML_ERROR);
            seen = true;
        };
        if (is(child, "To", wsa)) {
            once(to);
            if (child.GetText().CompareNoCase(joined(wsa, "/role/anonymous")) != 0)
                fail(KLECM_RESULT_XML_ERROR);
        } else if (is(child, "Action", wsa)) {
            once(action);
            CKLString text = child.GetText();
            if (text.CompareNoCase(joined(wsa, "/fault")) != 0 && text.CompareNoCase(expected) != 0)
                fail(KLECM_RESULT_XML_ERROR);
        } else if (is(child, "RelatesTo", wsa)) {
            once(relatesTo);
            if (child.GetText().CompareNoCase(m_messageID) != 0)
                fail(KLECM_RESULT_XML_ERROR);
        }
    });
    if (!to || !action || !relatesTo)
        fail(KLECM_RESULT_XML_ERROR);
}

void CQOSVOperation::analyzeSOAPBodyElement(_QOSV_OPERATION operation, const CKLXmlElement& body)
{
    const CKLString soap = SOAPEnvelopeNamespace();
    const CKLString wec = ConfigNamespace();
    bool response = false;
    bool fault = false;
    forEachChildElement(body, [&](const CKLXmlElement& child) {
        if (operation == QOSV_OPERATION_GET_DATA && is(child, "GetDataResponse", wec)) {
            if (response)
                fail(KLECM_RESULT_XML_ERROR);
            response = true;
            analyzeGetDataResponseElement(child);
        } else if (operation == QOSV_OPERATION_SET_DATA && is(child, "SetDataResponse", wec)) {
            if (response)
                fail(KLECM_RESULT_XML_ERROR);
            response = true;
            analyzeSetDataResponseElement(child);
        } else if (is(child, "Fault", soap)) {
            if (fault)
                fail(KLECM_RESULT_XML_ERROR);
            fault = true;
            analyzeSOAPFaultElement(child);
        }
    });
    if (!response && !fault)
        fail(KLECM_RESULT_XML_ERROR);
}

void CQOSVOperation::analyzeSOAPFaultElement(const CKLXmlElement& fault)
{
    m_fault = true;
    const CKLString soap = SOAPEnvelopeNamespace();
    bool code = false;
    bool reason = false;
    forEachChildElement(fault, [&](const CKLXmlElement& child) {
        if (is(child, "Code", soap)) {
            if (code || reason)
                fail(KLECM_RESULT_XML_ERROR);
            code = true;
            analyzeSOAPCodeElement(child);
        } else if (is(child, "Reason", soap)) {
            if (reason)
                fail(KLECM_RESULT_XML_ERROR);
            reason = true;
            analyzeSOAPReasonElement(child);
        }
    });
    if (!code || !reason)
        fail(KLECM_RESULT_XML_ERROR);
}

void CQOSVOperation::analyzeSOAPCodeElement(const CKLXmlElement& code)
{
    const CKLString soap = SOAPEnvelopeNamespace();
    bool value = false;
    bool subcode = false;
    forEachChildElement(code, [&](const CKLXmlElement& child) {
        if (is(child, "Value", soap)) {
            if (value || subcode)
                fail(KLECM_RESULT_XML_ERROR);
            value = true;
            m_faultCode = child.GetText();
        } else if (is(child, "Subcode", soap)) {
            if (subcode)
                fail(KLECM_RESULT_XML_ERROR);
            subcode = true;
            analyzeSOAPSubcodeElement(child);
        }
    });
    if (!value || !subcode)
        fail(KLECM_RESULT_XML_ERROR);
}

void CQOSVOperation::analyzeSOAPSubcodeElement(const CKLXmlElement& subcode)
{
    const CKLString soap = SOAPEnvelopeNamespace();
    bool value = false;
    forEachChildElement(subcode, [&](const CKLXmlElement& child) {
        if (is(child, "Value", soap)) {
            if (value)
                fail(KLECM_RESULT_XML_ERROR);
            value = true;
            m_faultSubCode = child.GetText();
        }
    });
    if (!value)
        fail(KLECM_RESULT_XML_ERROR);
}

void CQOSVOperation::analyzeSOAPReasonElement(const CKLXmlElement& reason)
{
    const CKLString soap = SOAPEnvelopeNamespace();
    bool text = false;
    forEachChildElement(reason, [&](const CKLXmlElement& child) {
        if (is(child, "Text", soap))
            text = true;
    });
    if (!text)
        fail(KLECM_RESULT_XML_ERROR);
}

void CQOSVOperation::analyzeGetDataResponseElement(const CKLXmlElement& response)
{
    saveData(response, KLECM_RESULT_ERROR_RESULT);
}

void CQOSVOperation::analyzeSetDataResponseElement(const CKLXmlElement& response)
{
    saveData(response, KLECM_RESULT_SET_ERROR_RESULT);
}

void CQOSVOperation::saveData(const CKLXmlElement& response, _KLECM_RESULT failure)
{
    const CKLString configData = CQOSVWECDataUtility::GetConfigDataNamespaceURI();
    const CKLXmlElement* data = nullptr;
    forEachChildElement(response, [&](const CKLXmlElement& child) {
        if (!data && is(child, "Data", configData))
            data = &child;
    });
    if (!data)
        fail(KLECM_RESULT_XML_ERROR);
    bool accepted = checkReturnAttributes(*data, "Data");
    if (!m_data)
        fail(KLECM_RESULT_INTERNAL_ERROR);
    const_cast<CKLXmlElement*>(data)->Save(*m_data, true);
    if (!accepted)
        fail(failure);
}

bool CQOSVOperation::checkReturnAttributes(const CKLXmlElement& element, const char* path, int depth)
{
    (void)path;
    if (depth > kMaxReturnDepth)
        fail(KLECM_RESULT_XML_ERROR);
    const CKLString configData = CQOSVWECDataUtility::GetConfigDataNamespaceURI();
    bool accepted = true;
    forEachChildElement(element, [&](const CKLXmlElement& child) {
        if (!accepted)
            return;
        if (!is(child, "Group", configData) && !is(child, "List", configData))
            return;
        if (!child.GetAttributeBooleanValue("return", true) || !checkReturnAttributes(child, path, depth + 1))
            accepted = false;
    });
    return accepted;
}
