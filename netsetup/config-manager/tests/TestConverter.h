// A small XML converter for the tests: every data element `<d id="KEY">text</d>` of returned
// config-data becomes the record's property KEY with that text, "MACAddress" is the device's MAC,
// and SetData sends a fixed Data element. It records the exchanges it saw, one line each.
#pragma once

#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/config-manager/IQOSVXMLConverterIF.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <mutex>
#include <string>
#include <vector>

// The overloads that take a stream parse it into a document and hand over to their document twins,
// which walk the tree with visit and act on each data element. CreateDeviceInfoXML goes the other
// way and builds its request from the command number alone, without looking at the record. The
// const interface methods record their lines through note, and calls hands out a copy; both hold
// m_mutex, so a test may look at the record while another thread is still converting.
class TestConverter : public IQOSVXMLConverterIF {
public:
    CKLString GetMACAddress(IKLStream& stream) const override
    {
        CKLXmlDocument document;
        document.Load(stream);
        return GetMACAddress(document);
    }
    CKLString GetMACAddress(CKLXmlDocument& document) const override
    {
        CKLString mac;
        // A document without a root gives an empty string. The walk does not stop at a match, so
        // of several such elements the last in document order wins.
        if (const CKLXmlElement* root = document.GetRootElement())
            visit(*root, [&](const CKLString& id, const CKLString& text) {
                if (id == "MACAddress")
                    mac = text;
            });
        return mac;
    }
    _KLECM_RESULT CreatePropertyTree(IKLStream& stream, CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE type,
                                     _KLECM_COMMAND command, _QOSV_OPERATION operation) const override
    {
        CKLXmlDocument document;
        document.Load(stream);
        return CreatePropertyTree(document, record, type, command, operation);
    }
    _KLECM_RESULT CreatePropertyTree(CKLXmlDocument& document, CKLECMNIFInfo& record, _KLECM_CONNECT_TYPE,
                                     _KLECM_COMMAND command, _QOSV_OPERATION operation) const override
    {
        // Noted before the tree is looked at, so a document without a root is recorded too. Every
        // operation other than QOSV_OPERATION_GET_DATA counts as "merge-set".
        note(std::string(operation == QOSV_OPERATION_GET_DATA ? "merge-get " : "merge-set ") +
             std::to_string(command));
        if (const CKLXmlElement* root = document.GetRootElement())
            visit(*root, [&](const CKLString& id, const CKLString& text) {
                record.SetPropertyString(id, text);
                // The property is overwritten each time, but the record's own MAC is filled only
                // while it is empty, so a device already identified keeps its address.
                if (id == "MACAddress" && record.GetMACAddress().GetLength() == 0)
                    record.SetMACAddress(text);
            });
        return KLECM_RESULT_SUCCESS;
    }
    _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo&, IKLStream& stream, _KLECM_CONNECT_TYPE,
                                      _KLECM_COMMAND command) const override
    {
        note("build " + std::to_string(command));
        stream.Clear();
        stream.Open(KL_OPEN_MODE_WRITE);
        // Command 5 gives a d element with the id Request and the text 5, so a test can tell from
        // the request bytes which command was sent.
        std::string data = "<Data xmlns=\"" + std::string(CQOSVWECDataUtility::GetConfigDataNamespaceURI()) +
                           "\"><d id=\"Request\">" + std::to_string(command) + "</d></Data>";
        stream.Write(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        stream.Close();
        return KLECM_RESULT_SUCCESS;
    }
    _KLECM_RESULT CreateDeviceInfoXML(CKLECMNIFInfo& record, CKLXmlDocument&, _KLECM_CONNECT_TYPE type,
                                      _KLECM_COMMAND command) const override
    {
        // The text goes to a throwaway stream and the document argument stays as it was; what
        // remains of the call is its "build" line.
        CKLMemoryStream unused;
        return CreateDeviceInfoXML(record, unused, type, command);
    }

    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    template <typename Visit> static void visit(const CKLXmlElement& element, Visit&& visitor, int depth = 0)
    {
        // The root has depth 0, so 33 levels are visited and deeper ones are skipped, which bounds
        // the recursion.
        if (depth > 32)
            return;
        if (element.GetLocalName() == "d")
            visitor(element.GetAttribute("id"), element.GetText());
        const CKLXmlNodeList* children = element.GetChildNodes();
        // The type check must come before the cast, since a child list can also hold nodes that
        // are not elements, such as text.
        for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next())
            if (it.Current()->GetNodeType() == KL_XML_ELEMENT_NODE)
                visit(static_cast<const CKLXmlElement&>(*it.Current()), visitor, depth + 1);
    }
    void note(const std::string& line) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(line);
    }
    mutable std::mutex m_mutex;
    mutable std::vector<std::string> m_calls;
};
