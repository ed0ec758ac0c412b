// GetData and SetData of the simulated printer's configuration service.
#include "SOAPService.h"

#include <pugixml.hpp>

#include <cstring>

namespace printersim {

namespace {

const char kEnvelopeNS[] = "http://www.w3.org/2003/05/soap-envelope";

// Drops the prefix: "soap:Body" gives "Body", and a name without a colon stays as it is.
std::string localName(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Finds the first child element of that local name under any prefix. A null parent has no children
// and gives a null node, so lookups can be chained without checks in between.
pugi::xml_node child(pugi::xml_node parent, const char* name)
{
    for (pugi::xml_node node : parent.children())
        if (node.type() == pugi::node_element && localName(node.name()) == name)
            return node;
    return {};
}

// The namespace URI bound to the element's prefix, looked up through its ancestors.
std::string namespaceOf(pugi::xml_node node)
{
    std::string name = node.name();
    auto colon = name.find(':');
    std::string attribute = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
    for (pugi::xml_node at = node; at; at = at.parent())
        if (pugi::xml_attribute declared = at.attribute(attribute.c_str()))
            return declared.value();
    return {};
}

// An empty list is an error here, because Answers::take needs at least one item.
platform::Expected<std::vector<std::string>> answersOf(const platform::Value& value, const std::string& key)
{
    std::vector<std::string> items;
    if (value.isString()) {
        items.push_back(value.asString());
    } else if (value.isArray() && !value.empty()) {
        for (const auto& item : value.asArray()) {
            if (!item.isString())
                return platform::Error("printer-sim", 1, "soap: " + key + " holds a non-text answer");
            items.push_back(item.asString());
        }
    } else {
        return platform::Error("printer-sim", 1, "soap: " + key + " must be a text or a list of texts");
    }
    return items;
}

} // namespace

// Items "a" and "b" are handed out as a, b, b and so on: `next` stops at the last index. The list
// must not be empty.
const std::string& SOAPService::Answers::take()
{
    const std::string& item = items[next < items.size() ? next : items.size() - 1];
    if (next + 1 < items.size())
        ++next;
    return item;
}

platform::Expected<SOAPService> SOAPService::fromFixture(const platform::Value& fixture)
{
    SOAPService service;
    platform::Value soap = fixture.get("soap");
    // Without a "soap" object the service keeps its defaults and enabled() stays false.
    if (soap.isNull())
        return service;
    if (!soap.isDictionary())
        return platform::Error("printer-sim", 1, "soap must be an object");
    service.m_enabled = true;
    platform::Value sets = soap.get("dataSets");
    for (const std::string& name : sets.keys()) {
        auto items = answersOf(sets.get(name), name);
        if (!items)
            return items.error();
        service.m_dataSets[name].items = std::move(items.value());
    }
    if (soap.contains("setData")) {
        auto items = answersOf(soap.get("setData"), "setData");
        if (!items)
            return items.error();
        service.m_setData.items = std::move(items.value());
    } else {
        // One empty text stands in for a missing "setData", so that take has an item to return.
        service.m_setData.items.push_back("");
    }
    service.m_receiverFaults = static_cast<int>(soap.get("receiverFaults").toInteger(0));
    service.m_faultWithoutSubcode = soap.get("faultWithoutSubcode").toBoolean(false);
    service.m_chunked = soap.get("chunked").toBoolean(false);
    service.m_charset = soap.get("charsetContentType").toBoolean(false);
    service.m_noRelatesTo = soap.get("noRelatesTo").toBoolean(false);
    // Assigned only when given, so that the default "000" survives.
    if (soap.contains("usbStatus"))
        service.m_usbStatus = soap.get("usbStatus").toString();
    service.m_statusReplies = soap.get("statusReplies").toBoolean(false);
    service.m_wrongPacketID = soap.get("wrongPacketID").toBoolean(false);
    // Kept between 1 and 65,536: a value of 0 becomes 1, and 100,000 becomes 65,536.
    auto block = soap.get("linkBlock").toInteger(2048);
    service.m_linkBlock = block < 1 ? 1 : block > 65536 ? 65536 : static_cast<std::size_t>(block);
    return service;
}

std::string SOAPService::answerUSB(const std::string& message)
{
    static const std::string header = std::string("WSDConfigReq:Operation") + "\x1b\r\n";
    // A message shorter than the header simply fails to match. It is turned away before answer
    // runs, so it is not logged and uses up no answers.
    if (message.compare(0, header.size(), header) != 0)
        return std::string("WSDRes:400") + "\x1b\r\n";
    Reply reply = answer(message.substr(header.size()));
    // The status comes from the fixture even when the envelope holds a fault; reply.fault is not
    // passed on here.
    return "WSDRes:" + m_usbStatus + "\x1b\r\n" + reply.envelope;
}

// Reads the request, picks the content or a fault, then writes the envelope as text. It changes
// state as it goes: the log grows, listed answers move on and the receiver faults count down, so
// the same request can be answered differently the next time.
SOAPService::Reply SOAPService::answer(const std::string& request)
{
    pugi::xml_document document;
    pugi::xml_node envelope;
    // If parsing fails, the envelope stays null, as do all nodes looked up from it, and the
    // request ends up in the Sender fault below.
    if (document.load_buffer(request.data(), request.size(), pugi::parse_default & ~pugi::parse_doctype))
        envelope = document.document_element();
    pugi::xml_node header = child(envelope, "Header");
    pugi::xml_node body = child(envelope, "Body");
    pugi::xml_node get = child(body, "GetDataRequest");
    pugi::xml_node set = child(body, "SetDataRequest");
    // When a body holds both operations, GetData wins.
    pugi::xml_node operation = get ? get : set;
    std::string config = operation ? namespaceOf(operation) : std::string("http://schemas.invalid/ws/2008/07/config");
    // The namespace of the data is derived from the one the request used for its operation, by
    // adding "-data".
    std::string configData = config + "-data";
    std::string messageID = child(header, "MessageID").text().get();
    // The addressing namespace is taken from the MessageID element. Without a message ID the reply
    // has no header at all.
    std::string wsa = header ? namespaceOf(child(header, "MessageID")) : std::string();
    bool addressing = !messageID.empty();

    enum class Fault { None, Sender, Receiver } fault = Fault::None;
    std::string content;
    if (get) {
        std::string line = "GetData:";
        pugi::xml_node names = child(get, "RequestedDataSet");
        bool first = true;
        for (pugi::xml_node name : names.children()) {
            if (name.type() != pugi::node_element)
                continue;
            // The data set's name is the element's text and may carry a prefix of its own, which
            // is dropped before the lookup.
            std::string set = localName(name.text().get());
            line += (first ? "" : ",") + set;
            first = false;
            auto found = m_dataSets.find(set);
            // The loop goes on after an unknown name, so known sets still hand out their next
            // answer, although the fault reply leaves the gathered content out.
            if (found == m_dataSets.end())
                fault = Fault::Sender;
            else
                content += found->second.take();
        }
        m_log.push_back(line);
    } else if (set) {
        m_log.push_back("SetData");
        // A faulted request takes no item from m_setData: with a count of 2, the third SetData
        // gets the first answer.
        if (m_receiverFaults > 0) {
            --m_receiverFaults;
            fault = Fault::Receiver;
        } else {
            content = m_setData.take();
            // The announcer is optional; an empty function tests false.
            if (m_announce) {
                std::string line = "printer-sim set-data";
                // Finds the `d` elements at any depth below the request, whatever their namespace.
                for (pugi::xpath_node item : set.select_nodes(".//*[local-name()='d']")) {
                    std::string id = item.node().attribute("id").value();
                    bool secret = id.find("Key") != std::string::npos || id.find("Password") != std::string::npos;
                    line += " " + id + "=" + (secret ? std::string("(given)") : std::string(item.node().text().get()));
                }
                m_announce(line);
            }
        }
    } else {
        // A request that is neither operation, or is not readable XML, is logged as "?".
        m_log.push_back("?");
        fault = Fault::Sender;
    }

    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    // The reply uses its own fixed prefixes, bound to the namespace URIs found in the request.
    out += "<soap:Envelope xmlns:soap=\"" + std::string(kEnvelopeNS) + "\"";
    if (addressing)
        out += " xmlns:wsa=\"" + wsa + "\"";
    out += " xmlns:wec=\"" + config + "\">";
    if (addressing) {
        std::string action = fault != Fault::None ? wsa + "/fault"
                             : get                ? config + "/GetDataResponse"
                                                  : config + "/SetDataResponse";
        out += "<soap:Header><wsa:To>" + wsa + "/role/anonymous</wsa:To><wsa:Action>" + action + "</wsa:Action>";
        if (!m_noRelatesTo)
            out += "<wsa:RelatesTo>" + messageID + "</wsa:RelatesTo>";
        out += "</soap:Header>";
    }
    out += "<soap:Body>";
    if (fault != Fault::None) {
        out += "<soap:Fault><soap:Code><soap:Value>";
        out += fault == Fault::Receiver ? "soap:Receiver" : "soap:Sender";
        out += "</soap:Value>";
        // The same subcode is written for both kinds of fault.
        if (!m_faultWithoutSubcode)
            out += "<soap:Subcode><soap:Value>wec:Busy</soap:Value></soap:Subcode>";
        out += "</soap:Code><soap:Reason><soap:Text xml:lang=\"en\">";
        out += fault == Fault::Receiver ? "busy" : "unknown request";
        out += "</soap:Text></soap:Reason></soap:Fault>";
    } else {
        const char* element = get ? "GetDataResponse" : "SetDataResponse";
        // The content goes in unescaped because the fixture gives it as markup. Elements in it
        // without a prefix fall into the data namespace through the default xmlns on Data.
        out += "<wec:" + std::string(element) + "><Data xmlns=\"" + configData + "\">" + content + "</Data></wec:" +
               element + ">";
    }
    out += "</soap:Body></soap:Envelope>";
    // The flag tells the HTTP side to answer with status 500; the envelope is complete either way.
    return {out, fault != Fault::None};
}

} // namespace printersim
