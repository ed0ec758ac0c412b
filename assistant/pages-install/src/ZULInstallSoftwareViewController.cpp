#include <pagesinstall/ZULInstallSoftwareViewController.h>

#include <pagesinstall/ZULSoftwareInstallSteps.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/core/SystemRoot.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {
constexpr const char* section = "InstallEssential";
constexpr const char* manualName = "ManualData";

platform::Value descriptionOf(const std::string& path)
{
    auto description = platform::Value::dictionary({ { "downloadPath", path } });
    if (fs::path(path).extension() == ".zip")
        description.set("softwareName", manualName);
    return description;
}

std::string text(const platform::Value& description, std::string_view key)
{
    auto value = description.get(key);
    return value.isString() ? value.asString() : std::string();
}

std::uint64_t size(const platform::Value& description)
{
    auto value = description.get("size");
    return value.isNumber() ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, value.toInteger())) : 0;
}
}

void ZULInstallSoftwareViewController::initializeViewController()
{
    ZULImageProgressViewController::initializeViewController();
    setTitle(localizedString("TITLE", section));
}

unsigned ZULInstallSoftwareViewController::nextSequence()
{
    return ZULSequenceManager::sharedManager()->sequenceCaches().isAddSoftwareMode ? 65 : 10;
}

void ZULInstallSoftwareViewController::viewDidLoad()
{
    ZULImageProgressViewController::viewDidLoad();
    if (QBDebugObjectExtension::shared().willSkipView(sequenceNumber))
        return;
    auto resources = ZULCDResourceManager::sharedManager();
    if (auto icon = resources ? resources->iconPathForName("bg_inst.png") : std::nullopt)
        setImagePath(icon->string());
}

void ZULInstallSoftwareViewController::loadViewDidCall()
{
    ZULImageProgressViewController::loadViewDidCall();
    auto settings = QBDebugObjectExtension::shared();
    if (settings.willSkipView(sequenceNumber) || !view())
        return;
    auto operation = settings.isDebugMode() ? settings.operation(sequenceNumber) : -1;
    if (operation == 0) {
        startProgressIndicatorWithTimeInteral(3);
        return;
    }
    if (operation == 1) {
        installInBackground(leftDownloads());
        return;
    }
    if (operation >= 0)
        return;
    std::vector<platform::Value> descriptions;
    for (const auto& path : ZULSequenceManager::sharedManager()->sequenceCaches().downloadPaths)
        descriptions.push_back(descriptionOf(path));
    installInBackground(std::move(descriptions));
}

void ZULInstallSoftwareViewController::installInBackground(std::vector<platform::Value> descriptions)
{
    startAnimation();
    if (!m_workQueue)
        m_workQueue = platform::DispatchQueue::createSerial("install software");
    auto self = std::static_pointer_cast<ZULInstallSoftwareViewController>(shared_from_this());
    m_workQueue->async([self, descriptions = std::move(descriptions)] {
        self->installEssentialSoftwareAtPaths(descriptions, [self] {
            platform::DispatchQueue::main()->async([self] { self->installationDidEnd(); });
        });
    });
}

void ZULInstallSoftwareViewController::installationDidEnd()
{
    m_isInstallFinished = true;
    stopAnimation();
    auto failures = installFailures();
    if (failures.empty()) {
        viewControllerDidFinish();
        return;
    }
    setMessageText(ZULSoftwareInstallSteps::failureMessage(failures));
    viewControllerDidChange();
}

bool ZULInstallSoftwareViewController::canGoNext()
{
    return m_isInstallFinished && !installFailures().empty();
}

std::vector<std::string> ZULInstallSoftwareViewController::installFailures() const
{
    std::lock_guard lock(m_failuresMutex);
    return m_failures;
}

std::vector<platform::Value> ZULInstallSoftwareViewController::leftDownloads()
{
    std::vector<platform::Value> found;
    auto root = platform::SystemRoot::tryResolve(downloadRoot);
    std::error_code error;
    if (!root || !fs::is_directory(*root, error))
        return found;
    std::vector<fs::path> items;
    for (auto it = fs::recursive_directory_iterator(*root, error); !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it.depth() == 2)
            items.push_back(it->path());
        if (it.depth() >= 2)
            it.disable_recursion_pending();
    }
    std::sort(items.begin(), items.end());
    for (const auto& item : items)
        if (item.extension() == ".dmg" || item.extension() == ".zip")
            found.push_back(descriptionOf(item.string()));
    return found;
}

void ZULInstallSoftwareViewController::installEssentialSoftwareAtPaths(
    const std::vector<platform::Value>& descriptions, const std::function<void()>& completion)
{
    auto self = std::static_pointer_cast<ZULInstallSoftwareViewController>(shared_from_this());
    std::uint64_t total = 0;
    for (const auto& description : descriptions)
        total += size(description);
    platform::DispatchQueue::main()->async([self, total] {
        self->m_progressIndicator->setIndeterminate(false);
        self->m_progressIndicator->setMaxValue(static_cast<double>(total));
        self->m_progressIndicator->setDoubleValue(0);
    });
    auto model = ZULCDResourceManager::sharedManager() ? ZULCDResourceManager::sharedManager()->modelManager() : nullptr;
    bool keepFiles = model && model->flagComboPKG();
    auto delegate = std::dynamic_pointer_cast<ZULAuthorizationManagerDelegate>(self);
    for (const auto& description : descriptions) {
        auto name = text(description, "softwareName");
        auto message = localizedString("TXT_Body_IN", section);
        bool article = message.find("%a") != std::string::npos;
        auto shown = localizedString(name, article ? "SoftwareName_article" : "SoftwareName");
        if (auto at = message.find(article ? "%a" : "%s"); at != std::string::npos)
            message.replace(at, 2, shown.empty() ? name : shown);
        platform::DispatchQueue::main()->async([self, message] { self->setMessageText(message); });
        m_installSoftwareSize = size(description);
        fs::path file = text(description, "downloadPath");
        std::string failed;
        if (name == manualName)
            failed = ZULSoftwareInstallSteps::installManualArchive(file, !keepFiles);
        else if (file.extension() == ".dmg")
            failed = ZULSoftwareInstallSteps::installDiskImage(file, !keepFiles, delegate);
        if (!failed.empty()) {
            std::lock_guard lock(m_failuresMutex);
            m_failures.push_back(failed);
        }
        m_installCompleteCount += m_installSoftwareSize;
    }
    if (completion)
        completion();
}

void ZULInstallSoftwareViewController::didReceiveProgress(double percent)
{
    auto value = static_cast<double>(m_installCompleteCount) + percent / 100 * static_cast<double>(m_installSoftwareSize);
    if (m_progressIndicator)
        m_progressIndicator->setDoubleValue(value, 0.5);
}
