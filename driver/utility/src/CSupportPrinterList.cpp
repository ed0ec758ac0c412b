#include <driver/utility/CSupportPrinterList.h>

#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>

DriverStatus CSupportPrinterList::OnInitialize(const CCFString& basePath, const CCFString& model)
{
    if (!basePath.IsValid() || !model.IsValid())
        return kDriverParamErr;
    m_path.SetStringEncoding(kTextEncodingUTF8);
    std::string path = basePath.GetUTF8() + "/SupportPrinters/" + model.GetUTF8() + ".data";
    DriverStatus status = m_path.Create(path.c_str());
    if (status != kDriverNoErr)
        return status;
    CCFURL folder;
    if (folder.CreateFromFileSystem(m_path, nullptr, 1, kPathStylePOSIX) != kDriverNoErr)
        return kDriverParamErr;
    if (Create(folder) != kDriverNoErr)
        return kDriverParamErr;
    CCFURL resources;
    if (CopyResourcesDirectoryURL(&resources) != kDriverNoErr)
        return kDriverParamErr;
    CCFURL table;
    if (UFileManager::GetSubFile(resources, "SupportPrinter.xml", &table, 0) != kDriverNoErr)
        return kDriverParamErr;
    if (m_table.CreatePropertyList(table, kPropertyListImmutable, nullptr, nullptr) != kDriverNoErr)
        return kDriverParamErr;
    return kDriverNoErr;
}

DriverStatus CSupportPrinterList::GetVEKAttribute(CCFString* attribute) const
{
    if (!attribute)
        return kDriverMemFullErr;
    return m_table.GetValue("NVVEKAttribute", static_cast<CCFObject*>(attribute));
}

DriverStatus CSupportPrinterList::GetVEKAttribute(std::uint32_t* attribute) const
{
    if (!attribute)
        return kDriverMemFullErr;
    CCFString text;
    DriverStatus status = GetVEKAttribute(&text);
    if (status != kDriverNoErr)
        return status;
    std::uint64_t value = 0;
    status = text.GetHexToDecimalValue(&value);
    if (status != kDriverNoErr)
        return status;
    *attribute = std::uint32_t(value);
    return kDriverNoErr;
}
