// The per-transport controller.
#include <netsetup/front/WispelController.h>

#include <netsetup/front/KLMainViewController.h>
#include <netsetup/wifi/KLSFBundleHelper.h>
#include <netsetup/front/WispelMessage.h>

#include <platform/core/Dispatch.h>

#include <cstdio>
#include <mutex>

using platform::Value;

namespace {

std::mutex g_factoryMutex;
WispelController::PagesFactory g_mainViewControllerFactory;

std::string hexText(std::uint32_t mask)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", mask);
    return text;
}

// Adds `bits` to "UI" unless one of them is set already. A "UI" that is no hexadecimal mask refuses the run.
bool addUIBits(Value& options, std::uint32_t bits)
{
    if (!options.contains("UI")) {
        options.set("UI", hexText(bits));
        return true;
    }
    auto mask = WispelHexMask(options.get("UI"));
    if (!mask)
        return false;
    if ((*mask & bits) == 0)
        options.set("UI", hexText(*mask | bits));
    return true;
}

} // namespace

void WispelController::setMainViewControllerFactory(PagesFactory factory)
{
    std::lock_guard lock(g_factoryMutex);
    g_mainViewControllerFactory = std::move(factory);
}

std::unique_ptr<WispelController::Pages> WispelController::MakeMainViewController(IKLWispelIF& owner)
{
    PagesFactory factory;
    {
        std::lock_guard lock(g_factoryMutex);
        factory = g_mainViewControllerFactory;
    }
    return factory ? factory(owner) : nullptr;
}

WispelController::WispelController(IKLWispelIF& owner) : m_owner(owner)
{
    KLSFBundleHelper::CleanupSharedAirPort();
    auto& center = platform::NotificationCenter::defaultCenter();
    m_setupObserver = center.addObserver(KLMainViewControllerSetupCompletedNotification, Value(),
        [this](const platform::Notification& notification) { completeSetupWithOptions(notification); });
    m_probeObserver = center.addObserver(WispelControllerProbeNotification, Value(),
        [this](const platform::Notification& notification) { notificationProbe(notification); });
}

WispelController::~WispelController()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(m_setupObserver);
    center.removeObserver(m_probeObserver);
    m_startupTimer.cancel();
    m_mainViewController.reset();
}

int WispelController::transport(const Value& request)
{
    m_mainViewController.reset();
    m_connectionType = 0;
    m_startingOptions = Value();
    KLSFBundleHelper::CleanupSharedAirPort();

    int type = WispelIntValue(request, "ConnectionType");
    if (!request.isDictionary() || type == 0)
        return 10000;
    m_connectionType = type;

    m_startingOptions = request.deepCopy();
    if (!m_startingOptions.contains("LoadLocalStartOption"))
        m_startingOptions.set("LoadLocalStartOption", false);
    Value options = m_startingOptions.deepCopy();
    bool goodUI = true;
    if (type == 2 || type == 3)
        goodUI = addUIBits(options, 0x2000000);
    else if (type == WispelConnection::Probe) {
        options.set("ConnectionType", "4");
        goodUI = addUIBits(options, 0x1000000);
    }
    if (!goodUI || !KLSFBundleHelper::SharedAirPort()) {
        m_startingOptions = Value();
        return 10000;
    }

    m_mainViewController = MakeMainViewController(m_owner);
    int result = m_mainViewController ? m_mainViewController->SetupWithOptions(options) : 10000;
    if (result != 0) {
        m_mainViewController.reset();
        m_startingOptions = Value();
    }
    return result;
}

void WispelController::completeSetupWithOptions(const platform::Notification& notification)
{
    int result = notification.userInfo.isDictionary() && notification.userInfo.contains("Result")
        ? WispelIntValue(notification.userInfo, "Result", 16)
        : 16;
    if (result != 0)
        m_mainViewController.reset();
    // Deferred, so the completion never runs inside the notifying call.
    m_startupTimer.cancel();
    m_startupTimer = RunLoopPerformSelector([this] { completeTransportStartup(); });
}

void WispelController::completeTransportStartup()
{
    if (!m_mainViewController) {
        didEndTransport(-1);
        return;
    }
    m_mainViewController->SetupCurrentSSIDDictionary();
    if (m_connectionType == WispelConnection::Probe)
        m_mainViewController->StartProbe(WispelControllerProbeNotification);
    else
        m_mainViewController->firstPage();
}

void WispelController::didEndTransport(int code)
{
    if (m_connectionType >= 1 && m_connectionType <= 9999)
        m_owner.messageFromWispel(dictionaryWispelMessageInt(m_connectionType, 100, 2, code));
    else if (m_connectionType == WispelConnection::Probe)
        m_owner.messageFromWispel(dictionaryWispelMessageInt(WispelConnection::Probe, 101, 2, code));
}

void WispelController::notificationProbe(const platform::Notification& notification)
{
    if (!m_mainViewController || m_connectionType != WispelConnection::Probe)
        return;
    Value reply = dictionaryWispelMessageInt(WispelConnection::Probe, 101, 2, 0);
    Value list = notification.userInfo.isDictionary() ? notification.userInfo.get("DeviceList") : Value();
    if (list.isArray())
        reply.set("DeviceList", list.deepCopy());
    m_owner.messageFromWispel(reply);
    if (m_mainViewController->IsProbeResolveIP())
        m_mainViewController->StopProbe();
}

void WispelController::messageFromApp(const Value& message)
{
    if (m_connectionType != WispelConnection::Probe) {
        if (m_mainViewController)
            m_mainViewController->messageFromApp(message);
        return;
    }
    int state = WispelIntValue(message, "TaskState");
    if (state == 1 || state == 4 || state == 6)
        completeProbe(message);
}

void WispelController::completeProbe(const Value& message)
{
    if (!m_mainViewController)
        return;
    m_mainViewController->StopProbe();
    m_mainViewController.reset();
    if (message.contains("RefconForApp"))
        m_owner.messageFromWispel(dictionaryWispelMessageInt(WispelConnection::Probe, 101, 1, 0));
}
