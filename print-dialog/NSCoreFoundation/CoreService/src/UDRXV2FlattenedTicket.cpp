#include <calderin/UDRXV2FlattenedTicket.h>

#include <calderin/UDRXV2File.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

OSStatus UDRXV2FlattenedTicket::write(const platform::Value& ticket, std::string& outData)
{
    if (!ticket.isDictionary())
        return kDRXParamErr;
    auto document = platform::PropertyList::write(ticket, platform::PropertyListFormat::Xml);
    if (!document)
        return kDRXParamErr;
    outData = std::move(*document);
    return kDRXNoErr;
}

OSStatus UDRXV2FlattenedTicket::read(std::string_view data, platform::Value& outTicket)
{
    if (data.size() > kSizeLimit)
        return kDRXParamErr;
    auto ticket = platform::PropertyList::read(data);
    if (!ticket || !ticket->isDictionary())
        return kDRXParamErr;
    outTicket = std::move(*ticket);
    return kDRXNoErr;
}

OSStatus UDRXV2FlattenedTicket::writeFile(const platform::Value& ticket, std::string_view systemPath)
{
    std::string data;
    if (write(ticket, data) != kDRXNoErr)
        return kDRXParamErr;
    return UDRXV2File::writeToFile(data, systemPath, true);
}

OSStatus UDRXV2FlattenedTicket::readFile(std::string_view systemPath, std::string& outData)
{
    auto path = platform::SystemRoot::tryResolve(systemPath);
    if (!path)
        return kDRXParamErr;
    auto data = platform::File::read(*path, kSizeLimit);
    if (!data)
        return kDRXParamErr;
    outData = std::move(*data);
    return kDRXNoErr;
}
