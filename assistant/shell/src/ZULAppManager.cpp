#include <torvane/ZULAppManager.h>

#include <torvane/ZULCDResourceManager.h>

#include <tessel/QBBundleInfo.h>

#include <platform/core/Bundle.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/Application.h>

#include <mutex>

std::shared_ptr<ZULAppManager> ZULAppManager::sharedManager()
{
    static std::once_flag once;
    static std::shared_ptr<ZULAppManager> shared;
    std::call_once(once, [] {
        shared = std::make_shared<ZULAppManager>();
        // In the external-caller mode the resource tree lies inside the application bundle.
        ZULCDResourceManager::setHalvernModeProvider([] { return ZULAppManager::sharedManager()->isHalvernMode(); });
    });
    return shared;
}

std::filesystem::path ZULAppManager::requestFilePath() const
{
    return platform::SystemRoot::resolve(norvoTempEIPlistPath());
}

bool ZULAppManager::isHalvernMode() const
{
    std::error_code error;
    return std::filesystem::exists(requestFilePath(), error);
}

std::optional<platform::Value> ZULAppManager::dictionaryOfHalvern() const
{
    auto value = platform::PropertyList::readFile(requestFilePath());
    if (!value || !value->isDictionary())
        return std::nullopt;
    return *value;
}

unsigned ZULAppManager::firstSequenceOfHalvernMode() const
{
    auto request = dictionaryOfHalvern();
    if (!request || !request->contains("ConnectionType"))
        return 3;
    switch (request->get("ConnectionType").toInteger(-1)) {
    case 1:
        return 40;
    case 2:
    case 4:
        return 39;
    case 3:
        return 38;
    case 8:
        return 37;
    default:
        return 71;
    }
}

std::int64_t ZULAppManager::foldedReturnCode(std::int64_t result)
{
    switch (result) {
    case -3000:
    case 0:
        return 0;
    case -1:
    case -3:
    case -4:
    case -98:
    case -99:
        return result;
    default:
        return -1;
    }
}

bool ZULAppManager::writeReturnCodeToHalvernFile(std::int64_t result) const
{
    // Only an existing request is answered: writing a new file would switch the next run into the
    // external-caller mode.
    auto request = dictionaryOfHalvern();
    if (!request)
        return false;
    platform::Value dictionary = request->deepCopy();
    dictionary.set("ReturnCode", std::to_string(foldedReturnCode(result)));
    return static_cast<bool>(platform::PropertyList::writeFile(dictionary, requestFilePath()));
}

std::optional<std::string> ZULAppManager::cablelessHelpPath() const
{
    auto request = dictionaryOfHalvern();
    if (!request || !request->get("CablelessHelpPath").isString())
        return std::nullopt;
    return request->get("CablelessHelpPath").asString();
}

std::string ZULAppManager::applicationName() const
{
    auto bundle = platform::Bundle::main();
    return QBBundleInfo::bundleName(bundle.get());
}

std::string ZULAppManager::applicationVersion() const
{
    auto bundle = platform::Bundle::main();
    return QBBundleInfo::shortBundleVersion(bundle.get());
}

std::shared_ptr<platform::ui::Button> ZULAppManager::windowCloseButton() const
{
    return m_window ? m_window->closeButton() : nullptr;
}

void ZULAppManager::setWindowVisible(bool visible) const
{
    if (!m_window)
        return;
    if (visible) {
        m_window->makeKeyAndOrderFront();
        platform::ui::Application::shared().activate(true);
    } else {
        m_window->orderOut();
    }
}
