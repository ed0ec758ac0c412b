#include <driver/utility/UPath.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UDriverType.h>
#include <driver/utility/UFileManager.h>

#include <cstdlib>
#include <string>

namespace {

struct Row {
    UPath::EPathID id;
    UPath::EPathID parent; // -1: a root path
    const char* name;      // the root path, or the item in the parent; null: a setting or a folder name rule
};

const Row kRows[] = {
    {0, -1, "/Library/Printers"},
    {3, 2, "MediaFolder"},
    {4, 1, "Libraries"},
    {5, 2, "Libraries"},
    {6, 2, "Preferences"},
    {7, 4, "Machines"},
    {8, 1, "Glint"},
    {9, 2, "Help"},
    {10, 2, "PrintingModule"},
    {11, 1, "QELSupport"},
    {12, 2, "ICCProfiles"},
    {13, 2, "Utilities"},
    {14, 2, "Glint"},
    {17, 16, "Libraries"},
    {18, 16, "Glint"},
    {19, 16, "PDE"},
    {20, 16, "Machine"},
    {21, 22, "Libraries"},
    {22, 1, nullptr},
    {23, 24, "Libraries"},
    {24, 1, "DroplineC"},
    {1000, 4, nullptr},
    {1001, 11, "QELSupport.framework"},
    {1002, 17, nullptr},
    {1005, -1, "/Users/Shared"},
    {1006, -1, "/Applications"},
    {1007, -1, "/Applications/Utilities"},
    {1008, -1, "/var/tmp"},
    {1009, -1, "/Library/Caches"},
    {3000, 19, nullptr},
    {3001, 19, nullptr},
    {3004, -1, "/Library/Application Support"},
    {3005, 3006, "Libraries"},
    {3006, 3007, "DroplineC"},
};

// Names of the sibling items, settings of the installation.
std::string siblingName(UPath::EPathID id)
{
    std::string variable = "SUITE_DRIVER_SIBLING_" + std::to_string(id);
    if (const char* value = std::getenv(variable.c_str()); value && *value)
        return value;
    switch (id) {
    case 22:
        return "DroplineSibling";
    case 1000:
        return "DroplinePrinterDriver.framework";
    case 1002:
        return "DroplinePrintPath.framework";
    case 3000:
        return "DroplinePDE.plugin";
    case 3001:
        return "DroplinePDE2.plugin";
    default:
        return {};
    }
}

const Row* rowOf(UPath::EPathID id)
{
    for (const auto& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

DriverStatus UPath::GetVendorFolderName(CCFString* name)
{
    if (!name)
        return kDriverMemFullErr;
    if (UDriverType::isDropline2() || UDriverType::isPentrowBrand())
        return name->Create("NORVO");
    if (UDriverType::isPentrowQX())
        return name->Create("NORVO QX");
    return kDriverParamErr;
}

DriverStatus UPath::GetInkjetFolderName(CCFString* name)
{
    if (!name)
        return kDriverMemFullErr;
    if (UDriverType::isDropline2())
        return name->Create("Dropline2");
    if (UDriverType::isPentrow())
        return name->Create("DroplineC");
    return kDriverParamErr;
}

DriverStatus UPath::GetPathWithSubFile(EPathID parent, const CCFString* vendorFolder, const DictionaryKey& name, CCFURL* url)
{
    if (!url)
        return kDriverMemFullErr;
    CCFURL folder;
    DriverStatus status = GetPath(parent, vendorFolder, &folder);
    if (status != kDriverNoErr)
        return status;
    return UFileManager::GetSubFile(folder, name, url, 1);
}

DriverStatus UPath::GetPath(EPathID id, const CCFString* vendorFolder, CCFURL* url)
{
    if (!url)
        return kDriverMemFullErr;
    CCFString vendor;
    if (vendorFolder && vendorFolder->IsValid()) {
        DriverStatus status = vendor.Create(vendorFolder->GetTypeRef());
        if (status != kDriverNoErr)
            return status;
    } else {
        DriverStatus status = GetVendorFolderName(&vendor);
        if (status != kDriverNoErr)
            return status;
    }
    switch (id) {
    case 1:
    case 3007:
        return GetPathWithSubFile(0, &vendor, vendor, url);
    case 15:
        return GetPathWithSubFile(0, &vendor, "PPDs", url);
    case 2:
    case 16: {
        CCFString family;
        DriverStatus status = GetInkjetFolderName(&family);
        if (status != kDriverNoErr)
            return status;
        return GetPathWithSubFile(1, &vendor, family, url);
    }
    default:
        break;
    }
    const Row* row = rowOf(id);
    if (!row)
        return kDriverParamErr;
    if (row->parent < 0)
        return UFileManager::PathToURL(row->name, url, 1);
    std::string name = row->name ? row->name : siblingName(id);
    return GetPathWithSubFile(row->parent, &vendor, name, url);
}
