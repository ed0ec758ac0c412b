#include <driver/utility/CCFPropertyList.h>

#include <driver/utility/CCFReadStream.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCFWriteStream.h>
#include <driver/utility/UPlatformRef.h>

#include "HostPath.h"

#include <platform/core/PropertyList.h>

namespace {

void reportError(CCFString* errorText, const std::string& message)
{
    if (errorText)
        errorText->Attach(UPlatformRef::Create(platform::Value(message)), 0);
}

platform::PropertyListFormat formatOf(EPropertyListFormat format)
{
    return format == kPropertyListBinary ? platform::PropertyListFormat::Binary
                                                      : platform::PropertyListFormat::Xml;
}

bool urlFromPath(const CCFString& posixPath, CCFURL& url)
{
    return url.CreateFromFileSystem(posixPath, nullptr, 0, kPathStylePOSIX) == kDriverNoErr;
}

} // namespace

DriverStatus CCFPropertyList::CreatePropertyList(const CCFURL& fileURL, EPropertyListMutability options,
    EPropertyListFormat* format, CCFString* errorText)
{
    Release();
    CCFReadStream stream;
    DriverStatus status = stream.CreateWithFile(fileURL);
    if (status != kDriverNoErr)
        return status;
    std::string document;
    if (stream.ReadAll(&document, platform::PropertyList::maxDocumentSize) != kDriverNoErr) {
        reportError(errorText, "the file cannot be read or is too large");
        return kDriverParamErr;
    }
    platform::PropertyListFormat read = platform::PropertyListFormat::Xml;
    auto value = platform::PropertyList::read(document, &read);
    if (!value) {
        reportError(errorText, value.error().message());
        return kDriverParamErr;
    }
    if (options == kPropertyListImmutable)
        value->freeze();
    SetTypeRef(UPlatformRef::Create(*value));
    if (format)
        *format = read == platform::PropertyListFormat::Binary ? kPropertyListBinary
                                                                : kPropertyListXML;
    return kDriverNoErr;
}

DriverStatus CCFPropertyList::CreatePropertyList(const CCFString& posixPath, EPropertyListMutability options,
    EPropertyListFormat* format, CCFString* errorText)
{
    CCFURL url;
    if (!urlFromPath(posixPath, url)) {
        Release();
        return kDriverParamErr;
    }
    return CreatePropertyList(url, options, format, errorText);
}

DriverStatus CCFPropertyList::WriteToStream(CCFWriteStream& stream, EPropertyListFormat format, CCFString* errorText)
{
    auto document = platform::PropertyList::write(UPlatformRef::ValueOf(m_ref), formatOf(format));
    if (!document) {
        reportError(errorText, document.error().message());
        return kDriverParamErr;
    }
    return stream.Write(document->data(), std::int32_t(document->size()));
}

DriverStatus CCFPropertyList::WriteToFile(const CCFURL& fileURL, EPropertyListFormat format, CCFString* errorText)
{
    char path[1025];
    if (fileURL.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return kDriverParamErr;
    auto host = host_path::resolve(path);
    if (!host)
        return kDriverParamErr;
    auto written = platform::PropertyList::writeFile(UPlatformRef::ValueOf(m_ref), *host, formatOf(format));
    if (!written) {
        reportError(errorText, written.error().message());
        return kDriverParamErr;
    }
    return kDriverNoErr;
}

DriverStatus CCFPropertyList::WriteToFile(const CCFString& posixPath, EPropertyListFormat format, CCFString* errorText)
{
    CCFURL url;
    if (!urlFromPath(posixPath, url))
        return kDriverParamErr;
    return WriteToFile(url, format, errorText);
}
