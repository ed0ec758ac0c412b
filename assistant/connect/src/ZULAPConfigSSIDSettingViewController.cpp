#include <connect/ZULAPConfigSSIDSettingViewController.h>

#include <connect/ZULSSIDPasswordSheetController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULProgressSheetController.h>
#include <torvane/ZULSequenceManager.h>

#include <tessel/QBAlert.h>
#include <tessel/QBLog.h>
#include <tessel/QBString.h>

#include <platform/ui/MenuItem.h>
#include <platform/ui/OutletBinder.h>

#include <algorithm>

namespace {
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
QBDebugObjectExtension settings() { return QBDebugObjectExtension::shared(); }
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
std::shared_ptr<ZULNetSetupManagerDelegate> asDelegate(ZULBaseViewController& page)
{
    return std::dynamic_pointer_cast<ZULNetSetupManagerDelegate>(page.shared_from_this());
}
}

ZULAPConfigSSIDSettingViewController::~ZULAPConfigSSIDSettingViewController()
{
    m_timeoutTimer.cancel();
    m_spinTimer.cancel();
}

void ZULAPConfigSSIDSettingViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE", "ifs_input"));
}

bool ZULAPConfigSSIDSettingViewController::isSkipView() { return settings().willSkipView(sequence()); }

void ZULAPConfigSSIDSettingViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleWebViewController::bindOutlets(binder);
    binder.bind("ssidTitleTextField", m_ssidTitleTextField)
        .bind("ssidPopUpButton", m_ssidPopUpButton)
        .bind("progressIndicator", m_progressIndicator)
        .action("ssidDidSelect", [this](platform::ui::UIObject&) { ssidDidSelect(); });
}

std::string ZULAPConfigSSIDSettingViewController::pageHTML() const
{
    auto shared = ZULCDResourceManager::sharedManager();
    auto path = shared ? shared->preferredPanelGuidePathForName("ifs_input.htm") : std::nullopt;
    return path ? path->string() : std::string();
}

void ZULAPConfigSSIDSettingViewController::viewDidLoad()
{
    ZULSingleWebViewController::viewDidLoad();
    if (auto file = pageHTML(); !file.empty())
        loadHTMLWithPath(file);
    m_ssidTitleTextField->setStringValue(localizedString("INP_SSID", "ifs_input"), 100);
    m_progressSheetController = ZULProgressSheetController::initWithDefaultNib();
    m_progressSheetController->setMessageText(localizedString("LBL_EnvCheck", "Main"));
}

void ZULAPConfigSSIDSettingViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    if (isSkipView())
        return;
    auto client = ZULNetSetupManager::sharedManager();
    client->setDelegate(asDelegate(*this));
    m_selectedSSIDInfo.reset();
    m_inputPassword = false;
    m_passwordString.clear();
    m_ssidPopUpButton->removeAllItems();
    client->getSSIDList();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_progressSheetController->showIndeterminateProgressSheet([weak](long) {
        QBLog::sharedObject()->writeLog("sheed did close");
        if (auto page = std::dynamic_pointer_cast<ZULAPConfigSSIDSettingViewController>(weak.lock()))
            page->sheetDidClose();
    });
    m_timeoutTimer = platform::RunLoop::current().addSingleShotTimer(firstListTimeout, [weak] {
        if (auto page = std::dynamic_pointer_cast<ZULAPConfigSSIDSettingViewController>(weak.lock()))
            page->timeout();
    });
}

void ZULAPConfigSSIDSettingViewController::invalidateTimer() { m_timeoutTimer.cancel(); }

void ZULAPConfigSSIDSettingViewController::closeProgressSheet()
{
    if (m_progressSheetController && m_progressSheetController->window() && m_progressSheetController->window()->isSheet())
        m_progressSheetController->endSheet();
}

void ZULAPConfigSSIDSettingViewController::timeout()
{
    invalidateTimer();
    closeProgressSheet();
    auto client = ZULNetSetupManager::sharedManager();
    client->stopSSIDList();
    client->setDelegate({});
}

void ZULAPConfigSSIDSettingViewController::ssidListDidRecive(const std::shared_ptr<ZULSSIDList>& list)
{
    invalidateTimer();
    if (!list)
        return;
    list->enumerateObjectsUsingBlock([this](const ZULSSIDInfo& info, std::size_t, bool&) {
        if (!m_ssidList.ssidInfoForSSIDName(info.ssid))
            m_ssidList.addSSIDInfo(std::make_shared<ZULSSIDInfo>(info));
    });
    updateMenu(*list);
    m_listSeen = true;
    closeProgressSheet();
    m_progressIndicator->startAnimation();
    std::weak_ptr<platform::ui::ProgressIndicator> spinner = m_progressIndicator;
    m_spinTimer.cancel();
    m_spinTimer = platform::RunLoop::current().addSingleShotTimer(std::chrono::seconds(2), [spinner] {
        if (auto bar = spinner.lock())
            bar->stopAnimation();
    });
}

void ZULAPConfigSSIDSettingViewController::updateMenu(const ZULSSIDList& list)
{
    auto placeholder = localizedString("PLS_SSID", "ifs_input");
    std::vector<std::string> titles;
    for (const auto& title : m_ssidPopUpButton->itemTitles()) {
        if (title != placeholder)
            titles.push_back(title);
    }
    for (const auto& name : list.ssidNamesWith5GHz(false, false)) {
        if (name != placeholder && std::find(titles.begin(), titles.end(), name) == titles.end())
            titles.push_back(name);
    }
    std::stable_sort(titles.begin(), titles.end(), [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    if (!m_selectedSSIDInfo)
        titles.insert(titles.begin(), placeholder);
    m_ssidPopUpButton->removeAllItems();
    m_ssidPopUpButton->addItems(titles);
    if (m_selectedSSIDInfo)
        m_ssidPopUpButton->selectItemWithTitle(m_selectedSSIDInfo->ssid);
    else
        m_ssidPopUpButton->selectItemAt(0);
}

void ZULAPConfigSSIDSettingViewController::selectSSID(const std::shared_ptr<ZULSSIDInfo>& info)
{
    m_selectedSSIDInfo = info;
    if (info)
        m_ssidPopUpButton->selectItemWithTitle(info->ssid);
    viewControllerDidChange();
}

void ZULAPConfigSSIDSettingViewController::ssidDidSelect()
{
    auto placeholder = localizedString("PLS_SSID", "ifs_input");
    auto title = m_ssidPopUpButton->titleOfSelectedItem();
    selectSSID(title == placeholder ? nullptr : m_ssidList.ssidInfoForSSIDName(title));
}

bool ZULAPConfigSSIDSettingViewController::canGoNext()
{
    if (settings().operation(sequence()) != -1)
        return true;
    auto index = m_ssidPopUpButton ? m_ssidPopUpButton->indexOfSelectedItem() : std::nullopt;
    return m_selectedSSIDInfo && index && (*index > 0 || m_ssidPopUpButton->titleOfSelectedItem() != localizedString("PLS_SSID", "ifs_input"));
}

bool ZULAPConfigSSIDSettingViewController::shouldGoNext()
{
    if (m_inputPassword)
        return true;
    if (!m_selectedSSIDInfo)
        return false;
    if (!m_selectedSSIDInfo->hasSecurity)
        return true;
    if (!m_selectedSSIDInfo->hasPassword) {
        m_passwordSheetController = ZULSSIDPasswordSheetController::initWithSSID(m_selectedSSIDInfo->ssid);
        std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
        std::weak_ptr<ZULSSIDPasswordSheetController> weakSheet = m_passwordSheetController;
        platform::RunLoop::current().post([weak, weakSheet] {
            auto sheet = weakSheet.lock();
            if (!sheet)
                return;
            sheet->showSheetWithCompletionHandler([weak, weakSheet](long code) {
                auto page = std::dynamic_pointer_cast<ZULAPConfigSSIDSettingViewController>(weak.lock());
                auto ended = weakSheet.lock();
                if (!page || !ended || code != 1)
                    return;
                page->m_passwordString = ended->passwordTextField()->stringValue();
                page->m_inputPassword = true;
                page->viewControllerDidFinish();
            });
        });
        return false;
    }
    if (auto stored = ZULNetSetupManager::sharedManager()->getKeychainPassword(m_selectedSSIDInfo->ssid)) {
        m_passwordString = *stored;
        m_inputPassword = true;
        return true;
    }
    return false;
}

void ZULAPConfigSSIDSettingViewController::leave()
{
    invalidateTimer();
    auto client = ZULNetSetupManager::sharedManager();
    client->stopSSIDList();
    client->setDelegate({});
}

void ZULAPConfigSSIDSettingViewController::willGoNext()
{
    auto client = ZULNetSetupManager::sharedManager();
    client->ssid = m_selectedSSIDInfo ? m_selectedSSIDInfo->ssid : std::string();
    client->password = m_passwordString;
    leave();
    // The network's name alone: its password never reaches the log.
    QBLog::sharedObject()->writeLog("I:network chosen: %@", client->ssid);
}

void ZULAPConfigSSIDSettingViewController::willGoPrevious() { leave(); }

// Pages 35 and 36.

void ZULWAC5SSIDSettingViewController::initializeViewController()
{
    ZULAPConfigSSIDSettingViewController::initializeViewController();
    caches().connectionType = 15;
    setTitle(localizedString("TITLE_SET24", "WifiAutoConnectFPC"));
}

std::string ZULWAC5SSIDSettingViewController::pageHTML() const
{
    auto shared = ZULCDResourceManager::sharedManager();
    auto path = shared ? shared->preferredHTMLPathForName("ts_ssidpw_m.htm") : std::nullopt;
    return path ? path->string() : std::string();
}

void ZULWAC5SSIDSettingViewController::loadViewDidCall()
{
    ZULAPConfigSSIDSettingViewController::loadViewDidCall();
    if (isSkipView())
        return;
    caches().isConjectureMode = false;
    m_isNoWiFi = false;
}

bool ZULWAC5SSIDSettingViewController::shouldGoNext()
{
    if (m_isNoWiFi)
        return true;
    if (m_inputPassword)
        return true;
    if (!m_selectedSSIDInfo)
        return false;
    if (ZULNetSetupManager::sharedManager()->useSamePassword)
        return true;
    return ZULAPConfigSSIDSettingViewController::shouldGoNext();
}

bool ZULWAC5SSIDSettingViewController::canStashViewController() { return !m_isNoWiFi && !caches().isConjectureMode; }

void ZULWAC5SSIDSettingViewController::sheetDidClose()
{
    QBLog::sharedObject()->writeLog("guess ssid ...");
    auto names = m_ssidList.ssidNamesWith5GHz(false, false);
    if (names.empty() || settings().operation(sequence()) == 1) {
        m_isNoWiFi = true;
        viewControllerDidFinish();
        return;
    }
    auto client = ZULNetSetupManager::sharedManager();
    auto current = client->getCurrentSSIDName();
    auto guess = ZULSSIDConjecture(names).gueesedSSIDNameFor2GWithCurrentSSIDName(current);
    if (!guess)
        return;
    auto message = localizedString("MSG_SETSSID", "WifiAutoConnectFPC");
    QBString::replaceOccurrencesOfStringInTarget(message, "%s", *guess);
    auto answer = QBAlert::alertWithMessageText(
        message, "", localizedString("BTN_Yes", "ButtonText"), localizedString("BTN_No", "ButtonText"));
    if (answer != QBAlert::defaultButtonResponse)
        return;
    selectSSID(m_ssidList.ssidInfoForSSIDName(*guess));
    caches().isConjectureMode = true;
    if (current && *guess == *current)
        client->useSamePassword = true;
    viewControllerDidFinish();
}

unsigned ZULWAC5SSIDSettingViewController::nextSequence()
{
    if (settings().result(35) != -1)
        return 44;
    if (m_isNoWiFi)
        return 51;
    auto shared = ZULCDResourceManager::sharedManager();
    auto manager = shared ? shared->modelManager() : nullptr;
    return manager && manager->flagGroup() == 4 ? 19 : 44;
}

void ZULUSBWAC5SSIDSettingViewController::initializeViewController()
{
    ZULWAC5SSIDSettingViewController::initializeViewController();
    caches().connectionType = 16;
}

unsigned ZULUSBWAC5SSIDSettingViewController::nextSequence()
{
    return m_isNoWiFi && settings().result(36) == -1 ? 51 : 45;
}
