/*
 * Binds a matrix of cells to one setting, each cell's tag being the value it stands for. An update
 * sets the control state from the number of available values, enables the cells the range allows,
 * selects the cell of the current value and refreshes the captions. The conform variant runs that
 * same update and then sets its enabled state again, optionally from the value of another control.
 */
#include <calderin/CDRXV2Matrix.h>

#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2Menu.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/ui/Matrix.h>

platform::ui::Matrix* CDRXV2Matrix::getNSMatrix() const
{
    return dynamic_cast<platform::ui::Matrix*>(getNibControl());
}

OSStatus CDRXV2Matrix::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            // The steps stop at the first failure, so a value without a cell also leaves the
            // captions unrefreshed.
            DRX_CHECK(getControlDataIDInfo()->setControlState(
                CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())));
            DRX_CHECK(setCellsEnabled());
            DRX_CHECK(setControlValue(value));
            DRX_CHECK(updateLocalizeString());
        });
    });
}

// A cell is usable only if the control is enabled and the range lets its value be set. The range
// is read afresh here, so the method can be called outside an update.
OSStatus CDRXV2Matrix::setCellsEnabled()
{
    return drxStatus([&] {
        auto* matrix = getNSMatrix();
        DRX_REQUIRE(matrix, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(nullptr, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        for (const auto& cell : matrix->cells())
            cell->setEnabled(isEnabled() && range->isCanSet(drxMenuItemTag(cell->tag())));
    });
}

// Without a matrix or a selected cell the answer is kDRXInvalidDataValue.
std::int64_t CDRXV2Matrix::getControlValue() const
{
    auto* matrix = getNSMatrix();
    auto* cell = matrix ? matrix->selectedCell() : nullptr;
    return cell ? drxMenuItemTag(cell->tag()) : kDRXInvalidDataValue;
}

OSStatus CDRXV2Matrix::setControlValue(std::int64_t value)
{
    return drxStatus([&] {
        auto* matrix = getNSMatrix();
        DRX_REQUIRE(matrix, kDRXMemFullErr);
        // Cell tags are 32 bits wide, like menu item tags.
        platform::ui::MatrixCell* match = nullptr;
        // The first cell with the value wins if several share it. The comparison uses the
        // converted tag, while the selection below needs the cell's own tag.
        for (const auto& cell : matrix->cells())
            if (!match && drxMenuItemTag(cell->tag()) == value)
                match = cell.get();
        // A value no cell stands for is refused before the selection is touched.
        DRX_REQUIRE(match, kDRXParamErr);
        DRX_REQUIRE(matrix->selectCellWithTag(match->tag()), kDRXParamErr);
        // Records the new selection as the last known value; a control without event info skips
        // this.
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

OSStatus CDRXV2Matrix::setupLocalizeControl()
{
    auto* dataManager = getPDEDataManager();
    auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
    // Cells without a caption keep their layout titles.
    if (localize)
        localize->localizeString(CDRXV2LocalizeManager::kLocalizeKindMatrix, this);
    return kDRXNoErr;
}

OSStatus CDRXV2ConformButtonStateMatrix::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // The base must run first, since the step below starts from the enabled state it leaves.
        DRX_CHECK(CDRXV2Matrix::updateControlData(info));
        DRX_CHECK(setEnableByConformButtonStateControl());
    });
}

// Without a linked control the state stays as the base left it.
OSStatus CDRXV2ConformButtonStateMatrix::setEnableByConformButtonStateControl()
{
    if (!mConformButtonStateControlP)
        return kDRXNoErr;
    return drxStatus([&] {
        bool enable = isEnabled();
        // With this flag the linked control's value alone decides: 1 enables the matrix, 0 or any
        // other value disables it, whatever isEnabled() said. Without the flag the matrix's
        // present state is applied again.
        if (mConformButtonStateType & kConformButtonStateOn) {
            auto* info = mConformButtonStateControlP->getControlDataIDInfo();
            DRX_REQUIRE(info, kDRXMemFullErr);
            std::int64_t value = 0;
            DRX_CHECK(info->getDataByDataIDInfo(&value, nullptr));
            enable = value == 1;
        }
        DRX_CHECK(setEnable(enable));
    });
}
