/*
 * Writes a PDF either into memory or to a file. Both Create() overloads build a PdfContext; the
 * caller then brackets each page with PDFBeginPage() and PDFEndPage() and finishes with Close().
 * The in-memory form collects its bytes in m_data, which GetData() lends out until Release(). Page
 * calls succeed quietly without a context, so the status of Create() is the one to check.
 */
#include <driver/utility/CCGPDFContext.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFMutableData.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CException.h>
#include <driver/utility/UEnv.h>

#include "GraphicsRef.h"
#include "HostPath.h"

#include <platform/graphics/PdfContext.h>

#include <cstring>

using platform::graphics::PdfContext;

namespace {

// An entry that is missing or not a string becomes an empty string, so a partly filled dictionary
// is fine.
platform::graphics::PdfInfo infoOf(const CCFDictionary* auxiliary)
{
    platform::graphics::PdfInfo info;
    if (!auxiliary)
        return info;
    platform::Value dictionary = UPlatformRef::ValueOf(auxiliary->GetTypeRef());
    auto text = [&](const char* key) {
        platform::Value value = dictionary.get(key);
        return value.isString() ? value.asString() : std::string();
    };
    info.title = text("Title");
    info.author = text("Author");
    info.subject = text("Subject");
    info.keywords = text("Keywords");
    info.creator = text("Creator");
    return info;
}

// Accepts the box as four numbers or as four raw floats, 4 * 4 = 16 bytes. Any other shape gives
// no value, and the page begins without a box of its own.
std::optional<platform::graphics::Rect> mediaBoxOf(const CCFDictionary* pageInfo)
{
    if (!pageInfo)
        return std::nullopt;
    platform::Value box = UPlatformRef::ValueOf(pageInfo->GetTypeRef()).get("MediaBox");
    if (box.isArray() && box.size() == 4) {
        float v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!box.at(i).isNumber())
                return std::nullopt;
            v[i] = float(box.at(i).toReal());
        }
        return platform::graphics::Rect{v[0], v[1], v[2], v[3]};
    }
    if (box.isData() && box.asData().size() == 4 * sizeof(float)) {
        float v[4];
        // The bytes need not be aligned for float, so they are copied instead of read in place.
        std::memcpy(v, box.asData().data(), sizeof v);
        return platform::graphics::Rect{v[0], v[1], v[2], v[3]};
    }
    return std::nullopt;
}

} // namespace

CCGPDFContext::CCGPDFContext() = default;

CCGPDFContext::~CCGPDFContext() { Release(); }

// The context goes first, while the data it may write to is still held.
void CCGPDFContext::Release()
{
    CCGContext::Release();
    m_data.reset();
}

// A CException does not leave this method: it becomes a status after Release() has cleared the
// half-built object.
DriverStatus CCGPDFContext::Create(const platform::graphics::Rect& mediaBox, const CCFDictionary* auxiliaryInfo)
{
    try {
        Release();
        if (!UEnv::IsAboveOSVersion(kOSVersion10_4))
            CException::Throw(kDriverParamErr);
        m_data = std::make_unique<CCFMutableData>();
        ThrowIfError(m_data->CreateMutableData(0));
        // The consumer holds the data itself, so the bytes are safe while either lives.
        platform::Value data = UPlatformRef::ValueOf(m_data->GetTypeRef());
        auto consumer = platform::graphics::DataConsumer::create([data](const std::uint8_t* bytes, std::size_t count) mutable {
            return data.appendBytes({bytes, count}) ? count : std::size_t(0);
        });
        auto context = PdfContext::create(consumer, mediaBox, infoOf(auxiliaryInfo));
        if (!context)
            CException::Throw(kDriverParamErr);
        SetTypeRef(context->leak());
        return kDriverNoErr;
    } catch (const CException& e) {
        Release();
        return e.GetErrorCode();
    }
}

DriverStatus CCGPDFContext::Create(const CCFURL& url, const platform::graphics::Rect& mediaBox, const CCFDictionary* auxiliaryInfo)
{
    try {
        Release();
        // Output goes to the file, so nothing is appended to this data here; GetData() still
        // returns an object instead of null.
        m_data = std::make_unique<CCFMutableData>();
        ThrowIfError(m_data->CreateMutableData(0));
        char path[1025];
        ThrowIfError(url.GetFileSystemRepresentation(path, sizeof path, 1));
        // The file is opened under the resolved host path, and a path that cannot be resolved ends
        // in kDriverParamErr.
        auto host = host_path::resolve(path);
        if (!host)
            CException::Throw(kDriverParamErr);
        auto context = PdfContext::createWithFile(*host, mediaBox, infoOf(auxiliaryInfo));
        if (!context)
            CException::Throw(kDriverParamErr);
        SetTypeRef(context->leak());
        return kDriverNoErr;
    } catch (const CException& e) {
        Release();
        return e.GetErrorCode();
    }
}

DriverStatus CCGPDFContext::PDFBeginPage(const CCFDictionary* pageInfo)
{
    if (auto* context = graphicsOf<PdfContext>(m_ref))
        context->beginPage(mediaBoxOf(pageInfo));
    return kDriverNoErr;
}

DriverStatus CCGPDFContext::PDFEndPage()
{
    if (auto* context = graphicsOf<PdfContext>(m_ref))
        context->endPage();
    return kDriverNoErr;
}

DriverStatus CCGPDFContext::DrawPage(const CCGPDFPage& page)
{
    DrawImage(page);
    return kDriverNoErr;
}

// Closing keeps the context and m_data, so the bytes can be read with GetData() afterwards. Having
// nothing to close counts as success.
DriverStatus CCGPDFContext::Close()
{
    auto* context = graphicsOf<PdfContext>(m_ref);
    if (!context)
        return kDriverNoErr;
    return context->close() ? kDriverNoErr : kDriverParamErr;
}

void const* CCGPDFContext::GetData() const { return m_data ? m_data->GetTypeRef() : nullptr; }
