/*
 * Lets the person choose between read-write (1) and read-only (0) storage and passes the choice to
 * the shared ZULNetSetupManager. The mode given to initWithMode, and later each radio click, goes
 * through one method that updates the stored mode and both radios together, so what is shown is
 * what gets confirmed.
 */
#include <connect/ZULStorageSettingSheetController.h>

#include <platform/ui/OutletBinder.h>

using platform::ui::ControlState;

namespace {
std::string text(const char* key) { return ZULBaseViewController::localizedString(key, "NWSettingStorage"); }
}

std::shared_ptr<ZULStorageSettingSheetController> ZULStorageSettingSheetController::initWithMode(std::int64_t mode)
{
    auto sheet = make<ZULStorageSettingSheetController>();
    sheet->m_mode = mode;
    return sheet;
}

void ZULStorageSettingSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULPrinterConnectionBaseSheetController::bindOutlets(binder);
    binder.bind("descriptionTextField", m_descriptionTextField)
        .bind("readWriteRadio", m_readWriteRadio)
        .bind("readOnlyRadio", m_readOnlyRadio)
        .action("readWriteRadioDidClick", [this](platform::ui::UIObject&) { storageModeRadioMarixDidClick(1); })
        .action("readOnlyRadioDidClick", [this](platform::ui::UIObject&) { storageModeRadioMarixDidClick(0); });
}

void ZULStorageSettingSheetController::windowDidLoad()
{
    ZULPrinterConnectionBaseSheetController::windowDidLoad();
    m_readWriteRadio->setTitle(text("TEXT_READWRITE"));
    m_readOnlyRadio->setTitle(text("TEXT_READONLY"));
    m_descriptionTextField->setStringValue(text("LABEL_STORAGE"), 100);
    // Uses the click handler to show the initial mode, after the titles and outlets are ready. A
    // mode other than 0 or 1 leaves both radios off and stays in m_mode.
    storageModeRadioMarixDidClick(m_mode);
}

void ZULStorageSettingSheetController::storageModeRadioMarixDidClick(std::int64_t tag)
{
    m_mode = tag;
    m_readWriteRadio->setState(tag == 1 ? ControlState::On : ControlState::Off);
    m_readOnlyRadio->setState(tag == 0 ? ControlState::On : ControlState::Off);
}

void ZULStorageSettingSheetController::rightButtonDidClicked()
{
    // The wait begins before the mode is sent, so an immediate answer finds the sheet already
    // waiting.
    waitForEnd();
    ZULNetSetupManager::sharedManager()->confirmStorage(m_mode);
}
