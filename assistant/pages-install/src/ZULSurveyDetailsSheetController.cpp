#include <pagesinstall/ZULSurveyDetailsSheetController.h>

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/Workspace.h>

namespace {
constexpr const char* section = "InstallOption_GASub";
std::string text(const char* key, const char* table = section) { return ZULBaseViewController::localizedString(key, table); }
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
bool isOn(const std::shared_ptr<ZULInstallOptionItemViewController>& item)
{
    return item && item->titleCheckBoxButton() && item->titleCheckBoxButton()->state() == platform::ui::ControlState::On;
}
void setOn(const std::shared_ptr<ZULInstallOptionItemViewController>& item, bool on)
{
    if (item && item->titleCheckBoxButton())
        item->titleCheckBoxButton()->setState(on ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
}

// The sheet shown now, kept until its handler has run.
std::shared_ptr<ZULSurveyDetailsSheetController>& shownSheet()
{
    static std::shared_ptr<ZULSurveyDetailsSheetController> sheet;
    return sheet;
}
}

void ZULSurveyDetailsSheetController::beginSheetWithMode(unsigned mode, Completion completion)
{
    if (auto presenter = ZULSequenceManager::sharedManager()->services().get<ZULSurveyDetailsPresenter>()) {
        presenter->present(mode, std::move(completion));
        return;
    }
    auto sheet = initWithMode(mode);
    shownSheet() = sheet;
    bool shown = sheet->showSheetWithCompletionHandler([completion](long result) {
        platform::RunLoop::main().post([] { shownSheet().reset(); });
        if (completion)
            completion(result);
    });
    if (!shown) {
        shownSheet().reset();
        if (completion)
            completion(0);
    }
}

void ZULSurveyDetailsSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("titleTextField", m_titleTextField)
        .bind("firstOptionView", m_firstOptionView)
        .bind("secondOptionView", m_secondOptionView)
        .bind("okButton", m_okButton)
        .action("okButtonDidClick", [this](platform::ui::UIObject&) { okButtonDidClick(); });
}

void ZULSurveyDetailsSheetController::windowDidLoad()
{
    ZULBaseSheetController::windowDidLoad();
    m_titleTextField->setStringValue(text("TITLE"), 103);
    m_okButton->setTitle(text("BUTTON_OK", "NWSettingButton"), 0);
    setCheckBoxState();
}

void ZULSurveyDetailsSheetController::setCheckBoxState()
{
    auto analytics = [] { return ZULInstallOptionItemViewController::initWithTitle(text("CBX_GA"), text("HLP_GA"), text("LNK_GA")); };
    auto collection = [] { return ZULInstallOptionItemViewController::initWithTitle(text("CBX_TQ"), text("HLP_TQ"), text("LNK_TQ")); };
    m_firstItem = m_mode == DataCollectionOnly ? collection() : analytics();
    m_secondItem = m_mode == Both ? collection() : nullptr;
    auto delegate = std::static_pointer_cast<ZULInstallOptionItemViewControllerDelegate>(shared_from_this());
    for (auto [item, area] : { std::pair { m_firstItem, m_firstOptionView }, std::pair { m_secondItem, m_secondOptionView } }) {
        if (!item || !area)
            continue;
        item->setDelegate(delegate);
        if (auto row = item->view()) {
            row->setFrameOrigin({ 0, 0 });
            area->addSubview(row);
        }
    }
    setOn(m_firstItem, m_mode == DataCollectionOnly ? caches().isAcceptTQ : caches().isAcceptGA);
    setOn(m_secondItem, caches().isAcceptTQ);
}

void ZULSurveyDetailsSheetController::okButtonDidClick()
{
    caches().isAcceptGA = m_mode != DataCollectionOnly && isOn(m_firstItem);
    caches().isAcceptTQ = m_mode == DataCollectionOnly ? isOn(m_firstItem) : m_mode == Both && isOn(m_secondItem);
    endSheetWithReturnCode(1);
}

bool ZULSurveyDetailsSheetController::isAnalyticsItem(const ZULInstallOptionItemViewController& item) const
{
    return m_mode != DataCollectionOnly && m_firstItem.get() == &item;
}

void ZULSurveyDetailsSheetController::linkTextDidClicked(ZULInstallOptionItemViewController& item)
{
    auto resources = ZULCDResourceManager::sharedManager();
    if (isAnalyticsItem(item)) {
        if (auto page = resources ? resources->preferredHTMLPathForName("ga.htm") : std::nullopt)
            platform::ui::Workspace::shared().openURL(platform::URL::fileURL(*page));
        return;
    }
    auto model = resources ? resources->modelManager() : nullptr;
    auto group = model ? model->flagTQGroup() : 0;
    if (group < 1 || group > 7)
        return;
    auto address = text(("LNK_URL_" + std::to_string(group)).c_str(), "InstallOption_TQURL");
    if (!address.empty())
        platform::ui::Workspace::shared().openURL(address);
}
