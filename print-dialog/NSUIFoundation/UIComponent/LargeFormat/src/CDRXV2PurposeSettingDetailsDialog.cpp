/*
 * Runs the dialog that lists the purposes and describes the selected one. The opening button
 * prepares the window, the dialog view supplies a controller, and the controller maps each view's
 * tag to a control class. The list is the shared state: the picture, alert icon and text find it
 * through findIn and read its selected row on every update. A click in the list makes the
 * controller refresh all of them, without writing the purpose to the data manager. Details of a
 * purpose come from a preset looked up with the current settings and that purpose put in.
 */
#include <calderin/CDRXV2PurposeSettingDetailsDialog.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/TableView.h>

#include <map>

namespace {

constexpr DataID kManu = drxDataID("Manu");
constexpr const char* kManualPresetKey = "NVIJManualPreset";

// Maps the view tags of the dialog layout to control class names. The table is built on first use
// and lives until the program ends. A name must match its registered class name, and a tag must
// match the layout; initializeControls also relies on tag 4 being the alert icon.
const std::map<std::int32_t, const char*>& dialogTagTable()
{
    static const std::map<std::int32_t, const char*> table = {
        { 1, "CDRXV2PurposeSettingListTableView" },
        { 2, "CDRXV2PurposeSettingImageView" },
        { 3, "CDRXV2PurposeSettingDetailsOutlineView" },
        { 4, "CDRXV2PurposeAlertSystemIconImageView" },
        { 5, "CDRXV2PurposeAlertTextField" },
        { 1000, "CDRXV2DialogCloseButton" },
        { 9999, "CDRXV2PurposeSettingDetailsDialogHelpButton" },
    };
    return table;
}

// The value a choice string of the preset stands for.
std::int64_t valueOfChoice(const platform::Value& choice)
{
    // A preset entry that is not a string stops here with kDRXParamErr, before any translation is
    // tried.
    DRX_REQUIRE(choice.isString(), kDRXParamErr);
    return UDRXV2DataTranslation::getDataValueFromString(choice.asString());
}

// The settings and preset dictionaries are keyed by PPD option key, not by the short code, so the
// code is first turned into a data ID and then into that key.
std::string ppdKey(std::string_view code)
{
    return UDRXV2DataTranslation::getPPDOptionKeyFromDataID(UDRXV2DataTranslation::getDataIDFromString(code));
}

} // namespace

// The opening button.

OSStatus CDRXV2PurposeSettingDetailsDialogButton::prepareCreateWindow()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenButton::prepareCreateWindow());
        // The bit is added after the base class has prepared the window, so the style bits already
        // in the mask are kept.
        mWindowStyleMask |= 8;
    });
}

OSStatus CDRXV2PurposeSettingDetailsDialogButton::willShowModalDialog()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenButton::willShowModalDialog());
        // The limits are taken only once, from the size at first display. Taken again from a
        // window the user has enlarged, they would grow with it: a width of 600 allows 900, and
        // measuring at 900 would allow 1350.
        if (!mIsFirstDisplay || !dynamic_cast<CDRXV2PurposeSetingDetailsDialogView*>(getDialogView()))
            return;
        if (auto* window = getDialogWindow()) {
            const auto frame = window->frame();
            // The initial size is the smallest allowed and one and a half times that the largest,
            // so a 600 by 400 window can grow to 900 by 600.
            window->setMaxSize({ frame.width * 1.5, frame.height * 1.5 });
            window->setMinSize({ frame.width, frame.height });
        }
        mIsFirstDisplay = false;
    });
}

// The dialog view and its controller.

OSStatus CDRXV2PurposeSetingDetailsDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    out = platform::makeRef<CDRXV2PurposeSetingDetailsDialogPDEViewController>();
    return out ? kDRXNoErr : kDRXMemFullErr;
}

// An unlisted tag gives kDRXParamErr and leaves the record untouched. The record receives a
// pointer to a string literal, which stays valid for the whole run and must not be freed.
OSStatus CDRXV2PurposeSetingDetailsDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View*, std::int32_t tag, SNSControlCreationData& record)
{
    auto found = dialogTagTable().find(tag);
    if (found == dialogTagTable().end())
        return kDRXParamErr;
    record.mControlClassNameP = found->second;
    return kDRXNoErr;
}

OSStatus CDRXV2PurposeSetingDetailsDialogPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEDialogViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // The base class has initialised the controls by now, so the icon can be given to the view
        // with tag 4.
        DRX_CHECK(container->setSubSystemIconImageViewControlIcon(4, drxOSType("caut")));
        auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(getPDEView());
        DRX_REQUIRE(dialog, kDRXMemFullErr);
        DRX_CHECK(dialog->setDialogTitleAtPPDOptionTitleKey("NVIJUI_Dialog_PrintSummary"));
    });
}

// The purpose list.

OSStatus CDRXV2PurposeSettingListTableView::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TableView::onCreateFinish(record));
        getControlDataIDInfo()->setDataIDInfoDataID(kManu);
    });
}

// Fetches all purposes, not just those settable now, so the list can also show one that the
// current settings rule out. The alert icon compares the selection with the narrower range.
OSStatus CDRXV2PurposeSettingListTableView::getFullRange(platform::Ref<CDRXV2DataRange>& outRange) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getAllDataRangeByDataID(kManu, outRange));
        DRX_REQUIRE(outRange, kDRXMemFullErr);
    });
}

std::size_t CDRXV2PurposeSettingListTableView::numberOfRowsInTableView() const
{
    platform::Ref<CDRXV2DataRange> range;
    // The first value of the range has no row, so five values make four rows. The test for zero is
    // needed because the count is unsigned and subtracting one would wrap round to a huge number
    // of rows.
    if (getFullRange(range) != kDRXNoErr || range->getAvailableRangeCount() == 0)
        return 0;
    return range->getAvailableRangeCount() - 1;
}

platform::Value CDRXV2PurposeSettingListTableView::objectValueForRow(std::size_t row) const
{
    return drxObject<platform::Value>([&] {
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getFullRange(range));
        // Row 0 shows the value at index 1, and so on. With five values, row 3 reads index 4 and
        // row 4 is refused.
        DRX_REQUIRE(row + 1 < range->getAvailableRangeCount(), kDRXParamErr);
        auto* localize = getPDEDataManager()->getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        DRX_CHECK(localize->getLocalizeStringByDataID(
            kManu, range->getDataOfIndex(static_cast<std::uint32_t>(row + 1)), &caption, nullptr));
        return platform::Value(caption);
    });
}

// Gives the purpose of the selected row, which may differ from the stored setting. No selection,
// an unreadable range or a row beyond the range all give kDRXInvalidDataValue.
std::int64_t CDRXV2PurposeSettingListTableView::getControlValue() const
{
    auto* table = getTableView();
    platform::Ref<CDRXV2DataRange> range;
    if (!table || table->selectedRow() < 0 || getFullRange(range) != kDRXNoErr)
        return kDRXInvalidDataValue;
    // The negative row that stands for no selection has been turned away above, so the cast to
    // unsigned cannot wrap.
    const auto index = static_cast<std::uint64_t>(table->selectedRow()) + 1;
    return index < range->getAvailableRangeCount() ? range->getDataOfIndex(static_cast<std::uint32_t>(index))
                                                   : kDRXInvalidDataValue;
}

OSStatus CDRXV2PurposeSettingListTableView::setControlValue(std::int64_t value)
{
    return drxStatus([&] {
        auto* table = getTableView();
        DRX_REQUIRE(table, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(getFullRange(range));
        std::uint32_t index = 0;
        // A value that is not in the full range fails here, before the selection is touched.
        DRX_CHECK(range->getIndex(index, value));
        // The first value has no row.
        withoutClicks([&] {
            if (index == 0)
                table->deselectAll();
            else
                table->selectRowIndexes({ index - 1 });
        });
    });
}

OSStatus CDRXV2PurposeSettingListTableView::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        auto* table = getTableView();
        DRX_REQUIRE(table, kDRXMemFullErr);
        withoutClicks([&] { table->reloadData(); });
        // Only the first show copies the stored purpose into the selection, so later refreshes
        // keep the row the user chose. It also ends the recursion: the refresh requested below
        // carries a different reason and stops here when it reaches this control.
        if (info.mUpdateReason != kDRXUpdateReasonFirstShow)
            return;
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t purpose = 0;
        DRX_CHECK(data->getDataByDataID(kManu, purpose));
        DRX_CHECK(setControlValue(purpose));
        // No row is selected when the purpose is the first value, and then there is nothing to
        // scroll to.
        if (table->selectedRow() >= 0)
            table->scrollRowToVisible(static_cast<std::size_t>(table->selectedRow()));
        // The other controls follow the selection whatever order the dialog refreshed them in.
        auto* container = getControlContainer();
        auto* controller = container ? container->getPDEViewController() : nullptr;
        DRX_REQUIRE(controller, kDRXMemFullErr);
        DRX_CHECK(controller->onUpdateControls(kDRXUpdateReasonShowAgain));
    });
}

OSStatus CDRXV2PurposeSettingListTableView::onClicked(platform::ui::UIObject*)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        auto* controller = container ? container->getPDEViewController() : nullptr;
        DRX_REQUIRE(controller, kDRXMemFullErr);
        DRX_CHECK(controller->onUpdateControls(kDRXUpdateReasonShowAgain));
    });
}

// Asks which preset would apply if purposeID were chosen and everything else stayed as it is. The
// outputs are assigned only after every check has passed, so on failure both keep their old
// content. outConditions may be null.
OSStatus CDRXV2PurposeSettingListTableView::getPurposePresetDatas(
    std::int64_t purposeID, platform::Value& outPresetDatas, platform::Value* outConditions) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        platform::Value current;
        DRX_CHECK(data->getCurrentDataValues(current));
        DRX_REQUIRE(current.isDictionary(), kDRXParamErr);
        // The purpose is replaced in a deep copy, so the trial value cannot reach the current
        // settings through shared data.
        auto conditions = current.deepCopy();
        conditions.set(ppdKey("Manu"), UDRXV2DataTranslation::getStringFromDataValue(purposeID));
        platform::Value preset;
        DRX_CHECK(data->getPresetDatas(kManualPresetKey, conditions, preset));
        DRX_REQUIRE(preset.isDictionary(), kDRXParamErr);
        outPresetDatas = std::move(preset);
        if (outConditions)
            *outConditions = std::move(conditions);
    });
}

// Gives null when there is no container, no control with the list's ID, or a control of another
// class. The callers treat that as nothing to update and return success.
CDRXV2PurposeSettingListTableView* CDRXV2PurposeSettingListTableView::findIn(const CDRXV2Control& control)
{
    auto* container = control.getControlContainer();
    platform::Ref<CDRXV2Control> found;
    if (!container || !container->findControl(kPaneID, found))
        return nullptr;
    return dynamic_cast<CDRXV2PurposeSettingListTableView*>(found.get());
}

// Picture, icon and text of the selected purpose.

OSStatus CDRXV2PurposeSettingImageView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* list = CDRXV2PurposeSettingListTableView::findIn(*this);
        if (!list)
            return;
        platform::Value preset;
        // With no row selected, kDRXInvalidDataValue is passed on as the purpose. A failed lookup
        // is an expected case here and clears the picture instead of failing the update.
        if (list->getPurposePresetDatas(list->getControlValue(), preset) != kDRXNoErr) {
            DRX_CHECK(setImage(nullptr));
            return;
        }
        const auto picture = valueOfChoice(preset.get(ppdKey("PurpImag")));
        std::string fileName;
        DRX_CHECK(getPDEDataManager()->getImageFileName(drxDataID("PurpImag"), picture, fileName));
        if (fileName.empty()) {
            DRX_CHECK(setImage(nullptr));
            return;
        }
        DRX_CHECK(setImageByFileNameWithSystemBundle(fileName));
    });
}

OSStatus CDRXV2PurposeAlertSystemIconImageView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* list = CDRXV2PurposeSettingListTableView::findIn(*this);
        if (!list)
            return;
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> allowed;
        DRX_CHECK(data->getDataRangeByDataID(kManu, allowed));
        DRX_REQUIRE(allowed, kDRXMemFullErr);
        // The icon is hidden when the selected purpose can be set under the current settings and
        // shown when it cannot.
        DRX_CHECK(setHidden(allowed->isCanSet(list->getControlValue())));
    });
}

OSStatus CDRXV2PurposeAlertTextField::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* list = CDRXV2PurposeSettingListTableView::findIn(*this);
        if (!list)
            return;
        auto* localize = getPDEDataManager()->getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string text;
        platform::Value preset;
        // Without a preset there is no summary to show, so the general alert text takes its place.
        // Otherwise the preset's PurpSumm choice is translated to a value and then to its
        // localized text.
        if (list->getPurposePresetDatas(list->getControlValue(), preset) != kDRXNoErr) {
            DRX_CHECK(localize->getLocalizeTitleStringByPPDOption("NVIJUI_PrntSumm_Alert", &text, nullptr));
        } else {
            const auto summary = valueOfChoice(preset.get(ppdKey("PurpSumm")));
            DRX_CHECK(localize->getLocalizeStringByDataID(drxDataID("PurpSumm"), summary, &text, nullptr));
        }
        DRX_CHECK(setControlTitle(text));
        DRX_CHECK(setHidden(false));
    });
}

OSStatus CDRXV2PurposeSettingDetailsDialogHelpButton::onClicked(platform::ui::UIObject*)
{
    return showHelpOfDialog(1);
}
