#include <pagesinstall/ZULInstallOptionViewController.h>

#include <pagesinstall/ZULSurveyDetailsSheetController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULHTMLParser.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULNetworkAvailability.h>
#include <torvane/ZULSequenceManager.h>

#include <tessel/QBLog.h>
#include <tessel/QBPropertyList.h>

#include <platform/core/SystemRoot.h>
#include <platform/ui/OutletBinder.h>

#include <fstream>
#include <iterator>

namespace {
constexpr const char* section = "InstallOption";
constexpr const char* optionFile = "sc_net_m.htm";
constexpr std::string_view listMarker = "<!--DisplaySoftwareList-->";

using platform::ui::ControlState;

ZULSequenceCaches& caches()
{
    return ZULSequenceManager::sharedManager()->sequenceCaches();
}

std::shared_ptr<ZULModelINIManager> model()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->modelManager() : nullptr;
}

bool offersGA()
{
    auto manager = model();
    return manager && manager->flagOptionGA();
}
}

void ZULInstallOptionViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE", section));
}

unsigned ZULInstallOptionViewController::nextSequence()
{
    return caches().isReSetting ? 6 : 7;
}

void ZULInstallOptionViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleWebViewController::bindOutlets(binder);
    binder.bind("firstOptionView", m_firstOptionView).bind("secondOptionView", m_secondOptionView);
}

void ZULInstallOptionViewController::viewDidLoad()
{
    ZULSingleWebViewController::viewDidLoad();
    if (QBDebugObjectExtension::shared().willSkipView(sequenceNumber))
        return;
    if (caches().isTargetTQ || offersGA()) {
        m_surveyOptionViewController = ZULInstallOptionItemViewController::initWithTitle(
            localizedString("CBX_GA", section), localizedString("HLP_GA", section), localizedString("LNK_GA", section));
        m_surveyOptionViewController->setDelegate(
            std::dynamic_pointer_cast<ZULInstallOptionItemViewControllerDelegate>(shared_from_this()));
        if (auto row = m_surveyOptionViewController->view()) {
            row->setFrameOrigin({ 0, 0 });
            m_firstOptionView->addSubview(row);
        }
        setCheckBoxState();
    }
    auto resources = ZULCDResourceManager::sharedManager();
    if (!resources)
        return;
    auto file = resources->preferredHTMLPathForName(optionFile);
    if (!file)
        return;
    if (auto html = htmlWithSoftwareList(*file))
        webView()->loadHTMLString(*html, platform::URL::fileURL(*file));
    else
        loadHTMLWithPath(*file);
}

std::optional<std::string> ZULInstallOptionViewController::htmlWithSoftwareList(const std::filesystem::path& file)
{
    auto parser = ZULHTMLParser::initWithContentsOfFile(file, QBINIEncoding::UTF16);
    if (!parser || !parser->containsShowInstallOptionDisplaySoftwareList())
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code error;
    auto text = QBINIFile::decodeText(bytes, QBINIEncoding::UTF16, error);
    if (!text)
        return std::nullopt;
    std::string list;
    auto manager = model();
    for (const auto& name : manager ? manager->installOptionDisplaySoftwareNames() : std::vector<std::string>()) {
        auto shown = localizedString(name, "SoftwareName");
        if (!shown.empty())
            list += "<div class=\"bullet\">" + shown + "</div>\n";
    }
    std::string html = std::move(*text);
    for (auto at = html.find(listMarker); at != std::string::npos; at = html.find(listMarker, at + list.size()))
        html.replace(at, listMarker.size(), list);
    return html;
}

void ZULInstallOptionViewController::linkTextDidClicked(ZULInstallOptionItemViewController&)
{
    showSurveyDeitailsSheet();
}

void ZULInstallOptionViewController::checkBoxButtonDidClick(ZULInstallOptionItemViewController& row)
{
    if (row.titleCheckBoxButton())
        row.titleCheckBoxButton()->setAllowsMixedState(false);
}

void ZULInstallOptionViewController::updateCheckBoxState()
{
    if (!m_surveyOptionViewController || !m_surveyOptionViewController->titleCheckBoxButton())
        return;
    auto& bag = caches();
    switch (m_surveyOptionViewController->titleCheckBoxButton()->state()) {
    case ControlState::Off:
        bag.isAcceptTQ = false;
        bag.isAcceptGA = false;
        break;
    case ControlState::On:
        if (bag.isTargetTQ)
            bag.isAcceptTQ = true;
        if (offersGA())
            bag.isAcceptGA = true;
        break;
    case ControlState::Mixed:
        break;
    }
}

void ZULInstallOptionViewController::setCheckBoxState()
{
    if (!m_surveyOptionViewController || !m_surveyOptionViewController->titleCheckBoxButton())
        return;
    auto& box = *m_surveyOptionViewController->titleCheckBoxButton();
    const auto& bag = caches();
    bool tq = bag.isTargetTQ;
    bool ga = offersGA();
    if (tq && ga) {
        if (bag.isAcceptTQ && bag.isAcceptGA) {
            box.setAllowsMixedState(false);
            box.setState(ControlState::On);
        } else if (bag.isAcceptTQ || bag.isAcceptGA) {
            box.setAllowsMixedState(true);
            box.setState(ControlState::Mixed);
        } else {
            box.setState(ControlState::Off);
        }
    } else if (ga) {
        box.setState(bag.isAcceptGA ? ControlState::On : ControlState::Off);
    } else if (tq) {
        box.setState(bag.isAcceptTQ ? ControlState::On : ControlState::Off);
    }
}

void ZULInstallOptionViewController::showSurveyDeitailsSheet()
{
    updateCheckBoxState();
    bool tq = caches().isTargetTQ;
    bool ga = offersGA();
    if (!tq && !ga)
        return;
    unsigned mode = tq && ga ? 1 : ga ? 0 : 2;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    ZULSurveyDetailsSheetController::beginSheetWithMode(mode, [weak](long result) {
        auto self = std::static_pointer_cast<ZULInstallOptionViewController>(weak.lock());
        if (self && result == 1)
            self->setCheckBoxState();
    });
}

unsigned ZULInstallOptionViewController::networkLabel(unsigned nicAvailability, bool is5GHz)
{
    switch (nicAvailability) {
    case 1:
    case 5:
        return 10;
    case 2:
        return is5GHz ? 12 : 11;
    case 3:
        return is5GHz ? 14 : 13;
    case 4:
        return 15;
    default:
        return 16;
    }
}

void ZULInstallOptionViewController::willGoNext()
{
    ZULSingleWebViewController::willGoNext();
    auto& bag = caches();
    bag.isSoftwareUpdaterEnabled = true;
    if (m_softwareUpdaterOptionViewController && m_softwareUpdaterOptionViewController->titleCheckBoxButton())
        bag.isSoftwareUpdaterEnabled
            = m_softwareUpdaterOptionViewController->titleCheckBoxButton()->state() == ControlState::On;

    updateCheckBoxState();
    // The system folder of the application support is root's: the user's own keeps the choice.
    m_cacheWriteError.reset();
    auto folder = platform::SystemRoot::tryResolve(cacheFolderPath);
    if (!folder) {
        m_cacheWriteError = "the cache folder lies outside the system root";
    } else {
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        auto plist = QBPropertyList::initWithDictionaryPlistPath(*folder / cachePlistName);
        plist->setBoolValue(bag.isAcceptGA, researchAnalyticsKey);
        if (auto written = plist->synthesize(); !written)
            m_cacheWriteError = written.error().describe();
    }
    if (m_cacheWriteError)
        QBLog::sharedObject()->writeLog("E:plist synthesize failed: %@", *m_cacheWriteError);
    auto analytics = ZULGoogleAnalyticsManager::sharedManager();
    analytics->setIsGAEnabled(bag.isAcceptGA);

    ZULNetworkAvailability network;
    if (auto reply = ZULNetSetupManager::sharedManager()->getCurrentNWInfo())
        network = ZULNetworkAvailability::initWithDictionary(*reply);
    analytics->sendLog(1, 1, networkLabel(network.nicAvailability(), network.is5GHz()));
    auto manager = model();
    analytics->sendLog(0, 2, manager ? manager->deviceID().value_or("") : std::string());
}
