/*
 * Opens a PPD, looks up its attributes and derives a printer model name from its product entry. A
 * found attribute keeps a pointer to the file object, which CPPDAttribute::GetValue later uses to
 * pick the text encoding.
 */
#include <driver/utility/CPPDFile.h>

#include <driver/utility/CCFMutableString.h>
#include <driver/utility/CPPDAttribute.h>
#include <driver/utility/UPlatformRef.h>

DriverStatus CPPDFile::OpenPPD(const char* path)
{
    // The old PPD goes first, so a failed open leaves none open and later lookups find nothing.
    ClosePPD();
    if (!path)
        return kDriverMemFullErr;
    m_ppd = platform::print::PpdFile::open(path);
    return m_ppd ? kDriverNoErr : kDriverMemFullErr;
}

unsigned char CPPDFile::FindAttribute(const char* keyword, const char* specifier, CPPDAttribute* attribute) const
{
    if (!m_ppd)
        return 0;
    auto found = m_ppd->findAttribute(keyword, specifier);
    if (!found)
        return 0;
    // The attribute stores this pointer, so the file object must outlive it.
    if (attribute)
        attribute->OnInitialize(*found, this);
    return 1;
}

unsigned char CPPDFile::HasAttribute(const char* keyword, const char* specifier) const
{
    return FindAttribute(keyword, specifier, nullptr);
}

DriverStatus CPPDFile::GetDeviceID(CCFString* model) const
{
    if (!model)
        return kDriverMemFullErr;
    if (!m_ppd)
        return kDriverMemFullErr;
    CCFMutableString text;
    text.SetStringEncoding(m_encoding);
    DriverStatus status = text.Create(m_ppd->product().c_str());
    if (status != kDriverNoErr)
        return status;
    // The parentheses go before the name prefix: "(ABC 100)" becomes "ABC 100)" and then "ABC
    // 100".
    for (const char* remove : {"(", ")", "NORVO "}) {
        CCFString find(UPlatformRef::Create(platform::Value(remove)), 0);
        CCFString empty(UPlatformRef::Create(platform::Value("")), 0);
        // The text can run empty on the way, as "()" does after two rounds; replacing is then
        // skipped.
        if (text.GetLength() > 0)
            text.FindAndReplace(find.GetTypeRef(), empty.GetTypeRef(), 0);
    }
    return model->Create(text.GetTypeRef());
}

DriverStatus CPPDAttribute::GetValue(CCFString* value) const
{
    if (!value || !m_attribute.value)
        return kDriverMemFullErr;
    value->SetStringEncoding(m_file ? m_file->GetStringEncoding() : kTextEncodingUTF8);
    return value->Create(m_attribute.value);
}
