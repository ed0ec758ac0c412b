/*
 * Stands between the assistant and the network-setup client: outgoing requests and messages are
 * told to a callback, and the state of the latest printer search is noted, before or after the
 * base class does the real work. A search request starts the notes afresh, and incoming messages
 * then fill them in.
 */
#include <testing/assistant/WalkedNetSetupManager.h>

#include <utility>

namespace {

constexpr const char* searchType = "10002";

std::string text(const platform::Value& message, const char* key)
{
    return message.get(key).toString();
}

} // namespace

std::shared_ptr<WalkedNetSetupManager> WalkedNetSetupManager::initWithBundlePath(const std::filesystem::path& path, Teller teller)
{
    auto client = std::make_shared<WalkedNetSetupManager>();
    // Set before the bundle is loaded and initialized, so that the initialize request is told as
    // well.
    client->m_teller = std::move(teller);
    client->loadBundle(path);
    client->initializeWispel();
    client->ssid.clear();
    client->password.clear();
    client->useSamePassword = false;
    return client;
}

int WalkedNetSetupManager::transport(const platform::Value& request)
{
    if (m_teller)
        m_teller(loggableDescription(request));
    int result = ZULNetSetupManager::transport(request);
    if (text(request, "ConnectionType") == searchType) {
        // Only a result of 0 counts as a search taken. The notes of an earlier search are cleared
        // either way, and the delegate of this moment is remembered as the page that searched.
        m_searchTaken = result == 0;
        m_searcher = delegate();
        m_searchAnswered = m_printersFound = m_printersOffered = false;
    }
    return result;
}

void WalkedNetSetupManager::messageToWispel(const platform::Value& message)
{
    if (m_teller)
        m_teller(loggableDescription(message));
    ZULNetSetupManager::messageToWispel(message);
}

void WalkedNetSetupManager::messageFromWispel(const platform::Value& message)
{
    // A list of printers found reaches the page that searched while that page hears the client (a sheet
    // shown meanwhile hears it instead).
    auto searcher = m_searcher.lock();
    if (m_searchTaken && searcher && searcher == delegate() && text(message, "ConnectionType") == searchType
        && text(message, "TaskState") == "2") {
        m_searchAnswered = true;
        auto list = message.get("DeviceList");
        // An empty list still answers the search; it just leaves no printers waiting to be
        // offered.
        m_printersFound = list.isArray() && list.size() > 0;
    }
    ZULNetSetupManager::messageFromWispel(message);
}
