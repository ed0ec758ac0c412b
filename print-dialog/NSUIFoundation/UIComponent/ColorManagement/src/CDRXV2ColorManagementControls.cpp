/*
 * Holds the smaller controls of the colour pane and the two tests that decide whether the
 * no-adjustment choice is hidden. The matrix applies those tests after its cells are enabled,
 * removing the choice or putting it back. The preview image and the two name fields read their
 * content anew from the data manager at each refresh.
 */
#include <calderin/CDRXV2ColorManagementControls.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2ApplicationMatchingMode.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2Menu.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

#include <platform/ui/Matrix.h>

#include <algorithm>

// Both parts must hold: one of the two UI types and one of the two application names.
bool drxIsNCAHidingApplication(CDRXV2PDEDataManager& data)
{
    const bool uiType = data.isUIType("AppleUI_WW") || data.isUIType("AppleLFPUI_WW");
    return uiType
        && (UDRXV2Env::isCurrentApplicationName("Photoshop") || UDRXV2Env::isCurrentApplicationName("Lightroom"));
}

// Returns a bool, so a failure cannot be reported as a status and leaves through the DRX macros
// instead; call it inside drxStatus, as the matrix and the popup do.
bool drxIsVendorColorMatching(CDRXV2PDEDataManager& data)
{
    auto* matching = data.getApplicationMatchingMode();
    DRX_REQUIRE(matching, kDRXMemFullErr);
    std::int64_t mode = 0;
    DRX_CHECK(matching->getOSColorMatchingModeValue(mode));
    return mode == 1;
}

OSStatus CDRXV2ColorMatchingMatrix::setCellsEnabled()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Matrix::setCellsEnabled());
        DRX_CHECK(hideNCAMatrixCell());
    });
}

OSStatus CDRXV2ColorMatchingMatrix::hideNCAMatrixCell()
{
    return drxStatus([&] {
        auto* matrix = getNSMatrix();
        auto* data = getPDEDataManager();
        DRX_REQUIRE(matrix && data, kDRXMemFullErr);
        if (!drxIsNCAHidingApplication(*data))
            return;
        const auto& cells = matrix->cells();
        if (drxIsVendorColorMatching(*data)) {
            const auto found = std::find_if(cells.begin(), cells.end(),
                [](const auto& cell) { return drxMenuItemTag(cell->tag()) == kNoColorAdjustmentTag; });
            if (found == cells.end())
                return;
            // The cell is kept and the index computed before removeRow, because cells refers to
            // the matrix's own list and found is not usable once that changes. With 2 columns,
            // index 5 gives row 2; the minimum of 1 avoids a division by zero.
            mNoColorAdjustmentCellP = *found;
            const auto index = static_cast<std::size_t>(found - cells.begin());
            DRX_REQUIRE(matrix->removeRow(index / std::max<std::size_t>(matrix->numberOfColumns(), 1)), kDRXParamErr);
            return;
        }
        // Puts back a cell taken out earlier, and only if it is absent, so repeated refreshes do
        // not add it twice.
        if (mNoColorAdjustmentCellP && std::find(cells.begin(), cells.end(), mNoColorAdjustmentCellP) == cells.end())
            matrix->addCell(mNoColorAdjustmentCellP);
    });
}

OSStatus CDRXV2AdvancedDisclosure::onClicked()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2CheckBox::onClicked());
        // Opening is recorded, closing is not; without an applet data manager the click still
        // succeeds.
        if (getControlValue() != 1)
            return;
        if (auto* usage = getAppletDataManager())
            usage->setIsOpenHideOption(1);
    });
}

OSStatus CDRXV2GlintPreviewImageView::updateControlData(SNSUpdateControlInfo&)
{
    const auto status = drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data && getDataID() != 0, kDRXParamErr);
        std::int64_t value = 0;
        DRX_CHECK(data->getDataByDataID(getDataID(), value));
        if (!showsPictureFor(value)) {
            DRX_CHECK(setImage(nullptr));
            return;
        }
        // The name comes from the driver's data; the resource lookup takes base names only.
        std::string name;
        DRX_CHECK(getImageFileName(name));
        DRX_REQUIRE(!name.empty(), kDRXMemFullErr);
        DRX_CHECK(setImageByFileNameWithSystemBundle(name));
    });
    // A failed refresh clears the image, so no picture of an earlier value stays visible. The
    // result of clearing is dropped to return the first error.
    if (status != kDRXNoErr)
        (void)setImage(nullptr);
    return status;
}

OSStatus CDRXV2ColorSyncProfileNameTextField::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string title;
        DRX_CHECK(localize->getLocalizeCurrrentChoiceStringByPPDOption("NVIJProfileSpec", &title, nullptr));
        DRX_CHECK(setControlTitle(title));
    });
}

OSStatus CDRXV2MediaNameTextField::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        const DataID group = drxDataID("MdGropID");
        std::string title;
        // The media group is used when the PPD has that option, and the media type Medi otherwise.
        DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(
            data->hasPPDOption(group) ? group : drxDataID("Medi"), &title, nullptr));
        DRX_CHECK(setControlTitle(title));
    });
}
