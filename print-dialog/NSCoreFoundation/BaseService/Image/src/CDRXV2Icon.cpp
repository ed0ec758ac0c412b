/*
 * Fetches the system's icon for a file type code and keeps a copy at 32 or 16 points, chosen by
 * the icon data type.
 */
#include <calderin/CDRXV2Icon.h>

#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/SystemIcons.h>

OSStatus CDRXV2Icon::createSystemIconImage(std::uint32_t fileType, std::uint32_t iconFamilyDataType)
{
    disposeIconImage();
    const OSStatus status = drxStatus([&] {
        double side = 0;
        if (iconFamilyDataType == std::uint32_t(drxDataID("il32")))
            side = 32;
        else if (iconFamilyDataType == std::uint32_t(drxDataID("is32")))
            side = 16;
        // A data type that matches neither code leaves the side at 0 and is refused here.
        DRX_REQUIRE(side > 0, kDRXParamErr);
        auto icon = platform::ui::SystemIcons::iconForFileType(platform::ui::SystemIcons::fileTypeForHFSTypeCode(fileType));
        DRX_REQUIRE(icon, kDRXMemFullErr);
        mImageP = icon->copyWithSize({ side, side });
    });
    // Leaves no image behind after a failure.
    if (status != kDRXNoErr)
        disposeIconImage();
    return status;
}

OSStatus CDRXV2Icon::disposeIconImage()
{
    mImageP = nullptr;
    return kDRXNoErr;
}
