#include <pagesinstall/ZULReSettingViewController.h>

#include <pagesinstall/ZULSoftwareUpdaterLocation.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/ui/OutletBinder.h>

#include <array>

namespace {
constexpr std::array<unsigned, 4> prescribedSequences { 7, 11, 21, 70 };
}

void ZULReSettingViewController::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    setTitle(localizedString("TITLE", "ReInstall"));
}

bool ZULReSettingViewController::isSkipView()
{
    return QBDebugObjectExtension::shared().willSkipView(sequenceNumber);
}

void ZULReSettingViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("reSettingItemsView", m_reSettingItemsView);
}

void ZULReSettingViewController::viewDidLoad()
{
    ZULBaseViewController::viewDidLoad();
    if (isSkipView())
        return;
    m_reSettingItemsViewController = std::make_shared<ZULReSettingItemsViewController>();
    m_reSettingItemsViewController->setDelegate(
        std::dynamic_pointer_cast<ZULReSettingItemsViewControllerDelegate>(shared_from_this()));
    auto items = m_reSettingItemsViewController->view();
    if (!items)
        return;
    m_reSettingItemsViewController->addEssentilalSoftItem();
    m_reSettingItemsViewController->addSoftItem();
    auto resources = ZULCDResourceManager::sharedManager();
    auto model = resources ? resources->modelManager() : nullptr;
    if (model && (model->flagWiFi() || model->flagEther()))
        m_reSettingItemsViewController->addExchangeItem();
    items->setFrameOrigin({ 0, 0 });
    m_reSettingItemsView->addSubview(items);
}

unsigned ZULReSettingViewController::selected() const
{
    return m_reSettingItemsViewController ? m_reSettingItemsViewController->selectedReSetting() : 0;
}

bool ZULReSettingViewController::canGoNext()
{
    return selected() != 0;
}

unsigned ZULReSettingViewController::nextSequence()
{
    auto settings = QBDebugObjectExtension::shared();
    if (settings.isDebugMode()) {
        auto result = settings.result(sequenceNumber);
        if (result >= 0)
            return static_cast<std::size_t>(result) < prescribedSequences.size() ? prescribedSequences[result] : 0;
    }
    auto& caches = ZULSequenceManager::sharedManager()->sequenceCaches();
    switch (selected()) {
    case ZULReSettingItemsViewController::essentialIndex:
        caches.isAddSoftwareMode = false;
        return 7;
    case ZULReSettingItemsViewController::addSoftIndex:
        if (caches.isSoftwareUpdaterEnabled && !ZULSoftwareUpdaterLocation::isInstalled()) {
            caches.isAddSoftwareMode = true;
            return 7;
        }
        caches.checkUpdatedSoftware = true;
        return 70;
    case ZULReSettingItemsViewController::exchangeIndex:
        return 11;
    default:
        return 0;
    }
}

void ZULReSettingViewController::loggingWithGoogleAnalytics()
{
    auto row = selected();
    if (row == 0)
        return;
    ZULGoogleAnalyticsManager::sharedManager()->sendLog(0, 5, 69 + row);
}
