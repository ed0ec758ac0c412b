// The client side of the configuration service's GetData and SetData: builds the SOAP 1.2 request
// (with addressing header blocks where the binding supports them), hands it to the end point's
// binding and analyses the response: envelope, addressing, body, fault and the "return" attributes
// of the returned config-data.
//
// One operation lives in each end point. Its recursive lock serialises the calls on it; the fault
// getters report the last response until the next call and are read on the calling thread.
#pragma once

#include <netsetup/config-manager/IQOSVOperationIF.h>
#include <netsetup/config-manager/IQOSVXMLConverterIF.h>
#include <netsetup/core/CKLThreadSync.h>

class CKLXmlDocument;
class CKLXmlElement;

class CQOSVOperation : public IQOSVOperationIF {
public:
    // Responses larger than this are refused before they are parsed.
    static constexpr int kMaxResponseBytes = 16 * 1024 * 1024;

    CQOSVOperation() = default;
    ~CQOSVOperation() override = default;
    CQOSVOperation(const CQOSVOperation&) = delete;
    CQOSVOperation& operator=(const CQOSVOperation&) = delete;

    CKLString GetOperationName() const override { return CKLString("IJCPv1"); }
    _KLECM_RESULT GetData(IQOSVEndPointIF& endPoint, const std::list<CKLString>& names, IKLStream& out,
                          bool& fault) override;
    _KLECM_RESULT SetData(IQOSVEndPointIF& endPoint, IKLStream& data, bool& fault) override;
    bool IsSOAPFault() override { return m_fault; }
    CKLString GetLastSOAPFaultCode() override { return m_faultCode; }
    CKLString GetLastSOAPFaultSubCode() override { return m_faultSubCode; }

    // The namespaces of the service (the configuration ones under the namespace host setting).
    static CKLString SOAPEnvelopeNamespace();
    static CKLString WSANamespace();
    static CKLString ConfigNamespace();
    static CKLString ConfigDataIJCPNamespace();

    // The addressing values of the last request (empty without addressing).
    const CKLString& GetMessageID() const { return m_messageID; }
    const CKLString& GetTo() const { return m_to; }

protected:
    // Internal steps throw a _KLECM_RESULT value or an engine exception.
    virtual void makeWSAInfo(IQOSVEndPointIF& endPoint, _QOSV_OPERATION operation);
    virtual void clearSOAPFaultInfo(bool& fault);
    virtual void executeOperation(IQOSVEndPointIF& endPoint, _QOSV_OPERATION operation, bool& fault);
    virtual void makeSOAPRequestMessage(_QOSV_OPERATION operation, IKLStream& request);
    virtual void addXMLDeclaration(IKLStream& request);
    virtual void addSOAPEnvelopeElement(_QOSV_OPERATION operation, IKLStream& request);
    virtual void addSOAPHeaderElement(IKLStream& request);
    virtual void addWSAElements(IKLStream& request);
    virtual void addSOAPBodyElement(_QOSV_OPERATION operation, IKLStream& request);
    virtual void addGetDataRequestMessage(IKLStream& request);
    virtual void addSetDataRequestMessage(IKLStream& request);
    virtual void analyzeSOAPResponseMessage(_QOSV_OPERATION operation, IKLStream& response);
    virtual void analyzeSOAPEnvelopeElement(_QOSV_OPERATION operation, const CKLXmlElement& envelope);
    virtual void analyzeSOAPHeaderElement(_QOSV_OPERATION operation, const CKLXmlElement& header);
    virtual void analyzeWSAElements(_QOSV_OPERATION operation, const CKLXmlElement& header);
    virtual void analyzeSOAPBodyElement(_QOSV_OPERATION operation, const CKLXmlElement& body);
    virtual void analyzeSOAPFaultElement(const CKLXmlElement& fault);
    virtual void analyzeSOAPCodeElement(const CKLXmlElement& code);
    virtual void analyzeSOAPSubcodeElement(const CKLXmlElement& subcode);
    virtual void analyzeSOAPReasonElement(const CKLXmlElement& reason);
    virtual void analyzeGetDataResponseElement(const CKLXmlElement& response);
    virtual void analyzeSetDataResponseElement(const CKLXmlElement& response);
    virtual bool checkReturnAttributes(const CKLXmlElement& element, const char* path, int depth = 0);

private:
    _KLECM_RESULT run(IQOSVEndPointIF& endPoint, _QOSV_OPERATION operation, const std::list<CKLString>* names,
                      IKLStream& data, bool& fault);
    void saveData(const CKLXmlElement& response, _KLECM_RESULT failure);

    CKLThreadSync m_sync;
    const std::list<CKLString>* m_names = nullptr;
    IKLStream* m_data = nullptr;
    bool m_addressing = false;
    CKLString m_to;
    CKLString m_action;
    CKLString m_messageID;
    bool m_fault = false;
    CKLString m_faultCode;
    CKLString m_faultSubCode;
};
