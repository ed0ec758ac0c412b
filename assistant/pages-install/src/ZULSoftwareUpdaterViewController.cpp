#include <pagesinstall/ZULSoftwareUpdaterViewController.h>

#include <pagesinstall/ZULDownloadSoftwareViewController.h>
#include <pagesinstall/ZULSoftwareUpdaterLocation.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/core/Dispatch.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/OutletBinder.h>

namespace {
constexpr const char* section = "WaitSoftware";
}

void ZULSoftwareUpdaterViewController::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    setTitle(localizedString("TITLE", section));
}

bool ZULSoftwareUpdaterViewController::isSkipView()
{
    const auto& caches = ZULSequenceManager::sharedManager()->sequenceCaches();
    return QBDebugObjectExtension::shared().willSkipView(sequenceNumber) || !caches.isSoftwareUpdaterEnabled
        || caches.connectionType == noConnectionType || !ZULSoftwareUpdaterLocation::isInstalled();
}

void ZULSoftwareUpdaterViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("messageTextField", m_messageTextField).bind("descriptionTextField", m_descriptionTextField);
}

void ZULSoftwareUpdaterViewController::viewDidLoad()
{
    ZULBaseViewController::viewDidLoad();
    if (isSkipView())
        return;
    m_messageTextField->setStringValue(localizedString("SUB_Title", section), 100);
    m_descriptionTextField->setStringValue(localizedString("TXT_Body", section), 104);
}

void ZULSoftwareUpdaterViewController::loadViewDidCall()
{
    ZULBaseViewController::loadViewDidCall();
    if (isSkipView() || !view())
        return;
    auto settings = QBDebugObjectExtension::shared();
    if (settings.isDebugMode() && settings.operation(sequenceNumber) == 0)
        return;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_launchTimer = platform::RunLoop::current().addSingleShotTimer(std::chrono::seconds(2), [weak] {
        if (auto self = std::static_pointer_cast<ZULSoftwareUpdaterViewController>(weak.lock()))
            self->launchSoftwareUpdater();
    });
}

void ZULSoftwareUpdaterViewController::launchSoftwareUpdater()
{
    auto path = ZULSoftwareUpdaterLocation::softwareUpdaterPath();
    if (!path)
        return;
    m_taskController = std::make_shared<ZULTaskController>();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_taskController->openApplication(platform::SystemRoot::resolve(*path).string(),
        { "-CD:TORVANE", "--device-id", ZULDownloadSoftwareViewController::modelIdentifier() }, updaterIdentifier, [weak] {
            platform::DispatchQueue::main()->async([weak] {
                auto self = std::static_pointer_cast<ZULSoftwareUpdaterViewController>(weak.lock());
                if (!self)
                    return;
                self->m_taskController.reset();
                self->viewControllerDidFinish();
            });
        });
    m_isLaunchedSoftwareUpdater = true;
    viewControllerDidChange();
}
