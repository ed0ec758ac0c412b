/*
 * Finds the support bundle of a printer model below the driver's base path and loads the property
 * list inside it. OnInitialize checks both names, opens the bundle, then its resources folder,
 * then the table, each step needing the one before. The attribute getters read from that table, so
 * they depend on a successful OnInitialize.
 */
#include <driver/utility/CSupportPrinterList.h>

#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>

namespace {

// The model names one bundle inside the folder, and the base path comes from the queue's PPD: neither may
// lead elsewhere.
bool isSafeModel(const std::string& model)
{
    return !model.empty() && model.find('/') == std::string::npos && model != "." && model != "..";
}

// Compares whole path segments, so "/a/../b" is caught at its third segment while "/a..b" passes.
bool climbsUp(const std::string& path)
{
    std::size_t start = 0;
    // The bound includes size() so that an empty last segment is visited too; after the last one,
    // start is size() + 1 and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

DriverStatus CSupportPrinterList::OnInitialize(const CCFString& basePath, const CCFString& model)
{
    if (!basePath.IsValid() || !model.IsValid())
        return kDriverParamErr;
    std::string modelName = model.GetUTF8();
    std::string base = basePath.GetUTF8();
    // Checked before the path is put together, because a slash or ".." would no longer stand out
    // as part of one name.
    if (!isSafeModel(modelName) || climbsUp(base))
        return kDriverParamErr;
    m_path.SetStringEncoding(kTextEncodingUTF8);
    // Base "/Lib/Drv" and model "M100" give "/Lib/Drv/SupportPrinters/M100.data".
    std::string path = base + "/SupportPrinters/" + modelName + ".data";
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
    // The cast selects the GetValue overload that fills an object.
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
    // The table holds the number as hexadecimal text, so "1A" gives 26. If reading or converting
    // fails, the caller's attribute is left unchanged.
    status = text.GetHexToDecimalValue(&value);
    if (status != kDriverNoErr)
        return status;
    *attribute = std::uint32_t(value);
    return kDriverNoErr;
}
